/*
 * Builds immutable shared assets from memory or from a file. Each call creates a new object, so
 * loading one path twice gives two assets that differ by identity.
 */
#include "platform/haptic_renderer/text_asset.h"

#include "platform/files/read_file.h"

namespace vornik::haptic_renderer {

TextAssetRef MakeTextAsset(std::string name, std::vector<std::uint8_t> bytes) {
    return std::make_shared<const TextAsset>(TextAsset{std::move(name), {}, std::move(bytes)});
}

TextAssetRef MakeTextAsset(std::string name, std::string_view text) {
    return MakeTextAsset(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()));
}

TextAssetRef LoadTextAsset(const std::filesystem::path& path) {
    files::ReadResult read = files::ReadFile(path, kMaxTextAssetBytes);
    if (!read) {
        throw TextAssetError("cannot read text asset '" + files::DisplayName(path) +
                             "': " + read.error->Describe());
    }
    // Only the last extension is dropped: "wood.v2.json" is named "wood.v2". The path is stored as
    // given, not made absolute.
    return std::make_shared<const TextAsset>(
        TextAsset{path.stem().string(), path.string(),
                  std::vector<std::uint8_t>(read.contents.begin(), read.contents.end())});
}

}  // namespace vornik::haptic_renderer
