#include "platform/haptic_renderer/text_asset.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vornik::haptic_renderer {

TextAssetRef MakeTextAsset(std::string name, std::vector<std::uint8_t> bytes) {
    return std::make_shared<const TextAsset>(TextAsset{std::move(name), {}, std::move(bytes)});
}

TextAssetRef MakeTextAsset(std::string name, std::string_view text) {
    return MakeTextAsset(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()));
}

TextAssetRef LoadTextAsset(const std::filesystem::path& path) {
    auto fail = [&](const std::string& reason) {
        return TextAssetError("cannot read text asset '" + path.string() + "': " + reason);
    };
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw fail("it is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw fail(std::strerror(errno));
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw fail("read error");
    }
    return std::make_shared<const TextAsset>(
        TextAsset{path.stem().string(), path.string(), std::move(bytes)});
}

}  // namespace vornik::haptic_renderer
