/*
 * Picks the data folder from environment variables, taken through a lookup function so that the
 * choice also works on a supplied environment. Nothing is created or checked on disk.
 */
#include "platform/storage/data_directory.h"

#include <cstdlib>

namespace vornik::storage {

namespace {

constexpr const char* kApplicationFolder = "vornik-showcase";

const char* NonEmpty(const char* value) {
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> DataDirectory(const EnvironmentLookup& lookup) {
    if (const char* explicitFolder = NonEmpty(lookup("VORNIK_DATA_DIR"))) {
        return std::filesystem::path(explicitFolder);
    }
    if (const char* xdg = NonEmpty(lookup("XDG_DATA_HOME"))) {
        std::filesystem::path base(xdg);
        // A relative value falls through: XDG_DATA_HOME=data with HOME=/home/u gives
        // /home/u/.local/share/vornik-showcase.
        if (base.is_absolute()) {
            return base / kApplicationFolder;
        }
    }
    if (const char* home = NonEmpty(lookup("HOME"))) {
        return std::filesystem::path(home) / ".local" / "share" / kApplicationFolder;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> DataDirectory() {
    return DataDirectory([](const char* name) { return std::getenv(name); });
}

}  // namespace vornik::storage
