#pragma once

// Where the application keeps the user's data between runs.

#include <filesystem>
#include <functional>
#include <optional>

namespace vornik::storage {

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The first that applies, empty values counting as unset:
//   1. $VORNIK_DATA_DIR, taken as given (the host or the user chose it);
//   2. $XDG_DATA_HOME/vornik-showcase, when XDG_DATA_HOME is an absolute path (the XDG base
//      directory rules say to ignore a relative one);
//   3. $HOME/.local/share/vornik-showcase.
// None when none applies. The folder may not exist yet.
std::optional<std::filesystem::path> DataDirectory(const EnvironmentLookup& lookup);
// The same over this process's environment.
std::optional<std::filesystem::path> DataDirectory();

}  // namespace vornik::storage
