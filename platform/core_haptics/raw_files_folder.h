#pragma once

// The folder of raw files shipped with the application, where patterns played from a file live.

#include <filesystem>
#include <optional>

namespace vornik::core_haptics {

// Resolved on every call, first match wins: the folder set with SetRawFilesFolder; the
// environment variable VORNIK_ASSETS_DIR followed by "/raw"; the source tree's assets/raw.
std::filesystem::path RawFilesFolder();

// Overrides the folder for this process (tests); std::nullopt returns to the usual resolution.
void SetRawFilesFolder(std::optional<std::filesystem::path> folder);

}  // namespace vornik::core_haptics
