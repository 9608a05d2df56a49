/*
 * Picks the raw files folder anew on each call from a process-wide override, the environment or a
 * compiled-in default.
 */
#include "platform/core_haptics/raw_files_folder.h"

#include <cstdlib>

namespace vornik::core_haptics {
namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
}  // namespace

std::filesystem::path RawFilesFolder() {
    if (Override()) {
        return *Override();
    }
    // A variable that is set but empty counts as unset.
    if (const char* assets = std::getenv("VORNIK_ASSETS_DIR"); assets != nullptr && *assets) {
        return std::filesystem::path(assets) / "raw";
    }
    return VORNIK_DEFAULT_RAW_FILES_DIR;
}

void SetRawFilesFolder(std::optional<std::filesystem::path> folder) {
    Override() = std::move(folder);
}

}  // namespace vornik::core_haptics
