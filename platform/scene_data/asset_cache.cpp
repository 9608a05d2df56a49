/*
 * Keeps loaded assets in a map keyed by kind and path, so a second request for the same pair
 * returns the same pointer without reading the file.
 */
#include "platform/scene_data/asset_cache.h"

#include "platform/engine/engine.h"

namespace vornik::scene_data {

std::shared_ptr<const void> AssetCache::Load(const AssetKind& kind, const std::string& path,
                                             const std::filesystem::path& file) {
    // The type is part of the key, so one path loaded as two kinds makes two entries.
    const auto key = std::make_pair(kind.type, path);
    if (const auto found = _assets.find(key); found != _assets.end()) {
        return found->second;
    }
    std::shared_ptr<const void> loaded = kind.load(file);
    // Reached only if the loader didn't throw, so a failed file is tried again next time.
    _assets.emplace(key, loaded);
    return loaded;
}

std::optional<std::string> AssetCache::PathOf(const void* asset) const {
    for (const auto& [key, loaded] : _assets) {
        if (loaded.get() == asset) {
            return key.second;
        }
    }
    return std::nullopt;
}

bool AssetCache::Replace(const void* old, std::shared_ptr<const void> fresh) {
    bool replaced = false;
    // Runs through the whole map, because several keys may hold the same asset.
    for (auto& [key, loaded] : _assets) {
        if (loaded.get() == old) {
            loaded = fresh;
            replaced = true;
        }
    }
    return replaced;
}

AssetCache& Assets(engine::Engine& engine) {
    return engine.Service<AssetCache>();
}

}  // namespace vornik::scene_data
