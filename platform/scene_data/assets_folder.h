#pragma once

// The folder that scene data names assets relative to: scenes, templates, haptic materials,
// sprites. Resolved on every call, first match wins: the folder set with SetAssetsFolder; the
// environment variable VORNIK_ASSETS_DIR; the source tree's assets/ when it exists (builds run
// from a build folder); <folder of the executable>/../assets (an installed program).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vornik::scene_data {

std::filesystem::path AssetsFolder();

// Overrides the folder for this process (tests); std::nullopt returns to the usual resolution.
void SetAssetsFolder(std::optional<std::filesystem::path> folder);

// The file a path written in scene data names: relative to the assets folder, never absolute,
// never leaving it through "..". The error text says what was wrong.
std::variant<std::filesystem::path, std::string> ResolveAssetPath(std::string_view path);

// How a file is named in messages: relative to the assets folder when inside it, else as given.
std::string DisplayPath(const std::filesystem::path& file);

}  // namespace vornik::scene_data
