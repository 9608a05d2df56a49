/*
 * Runs the host for a number of frames, captures the last and saves it, and checks whether video
 * can start at all.
 */
#include "platform/host/desktop/screenshot.h"

#include <SDL.h>

#include <algorithm>

#include "platform/host/desktop/desktop_host.h"

namespace vornik::desktop {

bool SaveScreenshot(DesktopHost& host, int frames, const std::filesystem::path& file,
                    std::string* error) {
    frames = std::max(frames, 1);
    for (int i = 0; i < frames; ++i) {
        // The capture is requested before the frame it should take, so only the last one is read
        // back.
        if (i == frames - 1) {
            host.RequestCapture();
        }
        if (!host.Frame(1.0f / 60.0f)) {
            // The host stopped early, so one more frame of zero time is run to fill the capture.
            host.RequestCapture();
            host.Frame(0);
            break;
        }
    }
    const std::optional<Image> image = host.TakeCapture();
    if (!image) {
        if (error) {
            *error = "no frame was drawn";
        }
        return false;
    }
    return SavePng(*image, file, error);
}

bool WindowAvailable() {
    if (!Window::DisplayNamed()) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // SDL counts subsystem starts, so this undoes only the one above and leaves video already in
    // use running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace vornik::desktop
