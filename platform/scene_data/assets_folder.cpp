/*
 * Finds the assets folder and translates between the paths written in scene data and files on
 * disk. AssetsFolder is worked out afresh on each call, so ResolveAssetPath and DisplayPath follow
 * a changed override immediately.
 */
#include "platform/scene_data/assets_folder.h"

#include <cstdlib>
#include <system_error>

namespace vornik::scene_data {
namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// Relies on the Linux /proc link; if that can't be read, the current directory stands in.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
}

}  // namespace

std::filesystem::path AssetsFolder() {
    if (Override()) {
        return *Override();
    }
    // A variable set to an empty string counts as unset.
    if (const char* assets = std::getenv("VORNIK_ASSETS_DIR"); assets != nullptr && *assets) {
        return assets;
    }
    std::error_code error;
    const std::filesystem::path tree = VORNIK_DEFAULT_ASSETS_DIR;
    if (std::filesystem::is_directory(tree, error)) {
        return tree;
    }
    // With the program at /opt/app/bin/host this gives /opt/app/assets.
    return ExecutableFolder().parent_path() / "assets";
}

void SetAssetsFolder(std::optional<std::filesystem::path> folder) {
    Override() = std::move(folder);
}

std::variant<std::filesystem::path, std::string> ResolveAssetPath(std::string_view path) {
    const std::filesystem::path written(path);
    if (path.empty()) {
        return std::string("empty asset path");
    }
    if (written.is_absolute() || written.has_root_name() || written.has_root_directory()) {
        return "asset path \"" + std::string(path) +
               "\" is absolute; write it relative to the assets folder";
    }
    // Normalising first brings any escape to the front: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused. This works on the text alone, so the file needn't
    // exist.
    const std::filesystem::path normal = written.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        return "asset path \"" + std::string(path) + "\" leaves the assets folder";
    }
    return AssetsFolder() / normal;
}

std::string DisplayPath(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::absolute(file, error)
            .lexically_normal()
            .lexically_relative(
                std::filesystem::absolute(AssetsFolder(), error).lexically_normal());
    // The relative path is empty when none can be formed, for instance between an absolute and a
    // relative path.
    if (!relative.empty() && *relative.begin() != "..") {
        return relative.generic_string();
    }
    return file.generic_string();
}

}  // namespace vornik::scene_data
