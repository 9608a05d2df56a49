#pragma once

// Pictures of the preview: N frames rendered in the window, the last one saved as a PNG.

#include <filesystem>
#include <string>

namespace vornik::desktop {

class DesktopHost;

// Renders frames frames of 1/60 s (at least one) and writes the last as a PNG. False, with the
// reason in *error, when the file cannot be written; the window closing early still saves the
// frame it had.
bool SaveScreenshot(DesktopHost& host, int frames, const std::filesystem::path& file,
                    std::string* error = nullptr);

// Whether a window can be opened here: a display is named and SDL's video starts on it.
bool WindowAvailable();

}  // namespace vornik::desktop
