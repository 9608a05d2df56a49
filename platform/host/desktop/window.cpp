#include "platform/host/desktop/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/host/gl/gl.h"

namespace vornik::desktop {

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// SDL tries its drivers in turn: a Wayland attempt under a plain X display only prints noise,
// and when no display answers it settles on its off-screen driver, where a window is never
// seen. So only the displays the environment names are tried, and the off-screen driver straight
// away when it names none. SDL_VIDEODRIVER still decides when set: a hint of normal priority
// yields to it.
void TryNamedDisplaysOnly() {
    const bool x11 = Named("DISPLAY");
    const bool wayland = Named("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // the only one that can start
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
}

// Starts SDL's video. A display that is there can still refuse a connection for a moment (a
// virtual display busy with other programs' windows was seen to, now and then), so a failure is
// tried again a few times, a little apart, before it is taken as the answer.
int StartVideo() {
    constexpr int kTries = 5;
    int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    for (int tried = 1; result != 0 && tried < kTries; ++tried) {
        SDL_Delay(100 * tried);
        result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    return result;
}

}  // namespace

glm::ivec2 Window::UsableDisplaySize() {
    TryNamedDisplaysOnly();
    if (StartVideo() != 0) {
        return {0, 0};
    }
    SDL_Rect bounds{};
    glm::ivec2 size{0, 0};
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
        size = {bounds.w, bounds.h};
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

bool Window::DisplayNamed() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

Window::Window(const WindowOptions& options) {
    if (!options.allowOffscreen && !DisplayNamed()) {
        throw WindowError("no display: DISPLAY and WAYLAND_DISPLAY are unset");
    }
    TryNamedDisplaysOnly();
    if (StartVideo() != 0) {
        throw WindowError(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the 3D world is depth tested
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
    if (!_window) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot make an OpenGL 3.3 core context: " + reason);
    }
    SDL_GL_MakeCurrent(_window, _context);
    glewExperimental = GL_TRUE;
    const GLenum loaded = glewInit();
    // GLEW built for GLX reports a missing GLX display under Wayland even though the core
    // functions it needs came through; what matters is that they are there.
    if (loaded != GLEW_OK && glGenVertexArrays == nullptr) {
        const std::string reason = reinterpret_cast<const char*>(glewGetErrorString(loaded));
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot load OpenGL functions: " + reason);
    }
    while (glGetError() != GL_NO_ERROR) {
        // glewInit may leave GL_INVALID_ENUM behind on core contexts.
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

float Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return static_cast<float>(mode.refresh_rate);
    }
    return 60.0f;
}

Image Window::ReadPixels() const {
    const glm::ivec2 size = DrawableSize();
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
    if (image.rgba.empty()) {
        return image;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // OpenGL's rows start at the bottom.
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* top = image.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* bottom = image.rgba.data() + static_cast<size_t>(size.y - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

std::string Window::Title() const {
    return SDL_GetWindowTitle(_window);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

}  // namespace vornik::desktop
