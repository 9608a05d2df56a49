#pragma once

// The assets one engine has loaded from scene data, by kind and path, so every field naming the
// same file holds the same asset (players compare materials by identity), in this scene and the
// next. An engine service: scene_data::Assets(engine).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/scene_data/asset_kind.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::scene_data {

class AssetCache {
  public:
    // The asset at path (relative to the assets folder, as the scene wrote it), loaded from file
    // on first use. Throws what the kind's loader throws; a failed load is not remembered.
    std::shared_ptr<const void> Load(const AssetKind& kind, const std::string& path,
                                     const std::filesystem::path& file);
    // The path an asset was loaded under; none for one made elsewhere.
    std::optional<std::string> PathOf(const void* asset) const;
    // Every entry holding `old` holds `fresh` from now on (a file reloaded while the program
    // runs); false when none held it.
    bool Replace(const void* old, std::shared_ptr<const void> fresh);
    void Clear() { _assets.clear(); }

  private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _assets;
};

AssetCache& Assets(engine::Engine& engine);

}  // namespace vornik::scene_data
