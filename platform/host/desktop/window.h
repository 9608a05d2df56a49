#pragma once

// The desktop window: SDL2 video with an OpenGL 3.3 core context, functions loaded by GLEW.
// Everything the host draws goes to its back buffer; ReadPixels takes what was drawn before the
// buffers are swapped (afterwards the back buffer's content is undefined).

#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

#include "platform/host/gl/image.h"

struct SDL_Window;

namespace vornik::desktop {

struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Vornik showcase";
    glm::ivec2 size{1280, 900};
    bool hidden = false;  // for tests that only read pixels
    bool vsync = true;
    // Whether SDL's off-screen driver will do when no display answers: it draws but shows
    // nothing, which suits pictures and not a person waiting for a window.
    bool allowOffscreen = false;
};

class Window {
  public:
    // Throws WindowError, with SDL's or OpenGL's reason, when no window can be made; without
    // allowOffscreen also when no display is named or the one named does not answer.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a display server is named in the environment at all (X11 or Wayland); a window may
    // still fail to open when it is.
    static bool DisplayNamed();
    // The usable size of the display the window would open on, or 0×0 when unknown. Needs SDL's
    // video subsystem, which it starts and stops itself when no window is open.
    static glm::ivec2 UsableDisplaySize();

    SDL_Window* Handle() const { return _window; }
    std::string Title() const;
    void SetTitle(const std::string& title);
    void* GlContext() const { return _context; }
    // In window coordinates, the unit of mouse events.
    glm::ivec2 Size() const;
    // In pixels of the framebuffer.
    glm::ivec2 DrawableSize() const;
    // The display's refresh rate in Hz, 60 when it does not say.
    float RefreshRate() const;

    // The back buffer's pixels, top row first.
    Image ReadPixels() const;
    void Swap();

  private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
};

}  // namespace vornik::desktop
