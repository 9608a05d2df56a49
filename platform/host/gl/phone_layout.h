#pragma once

// Where the phone's screen sits in the window, and the mapping between window pixels (top-left
// origin, what SDL reports) and the phone's screen pixels (bottom-left origin, what the engine's
// input and the UI toolkit use).

#include <optional>

#include <glm/vec2.hpp>

namespace vornik::desktop {

// A rectangle in window pixels, top-left origin.
struct WindowRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

class PhoneLayout {
  public:
    static constexpr float kBezel = 14;  // window pixels around the screen

    PhoneLayout() = default;
    // Fits a screen of screenSize pixels, with its bezel, into area, centred, keeping its shape.
    PhoneLayout(glm::vec2 screenSize, WindowRect area);

    glm::vec2 ScreenSize() const { return _screenSize; }
    // Window pixels per screen pixel.
    float Scale() const { return _scale; }
    WindowRect ScreenRect() const { return _screen; }
    WindowRect BodyRect() const;  // the screen with its bezel

    // Null for a point outside the screen.
    std::optional<glm::vec2> ScreenFromWindow(glm::vec2 window) const;
    // The same, holding the point to the screen's edge: a drag that leaves the screen keeps going.
    glm::vec2 ClampedScreenFromWindow(glm::vec2 window) const;
    glm::vec2 WindowFromScreen(glm::vec2 screen) const;

  private:
    glm::vec2 _screenSize{0};
    float _scale = 1;
    WindowRect _screen;
};

// How big a window to open on a display of the given usable size: the phone as tall as the
// display allows (at most its own pixels), plus the side panel.
glm::ivec2 PreferredWindowSize(glm::vec2 screenSize, glm::ivec2 usableDisplay, int panelWidth);

}  // namespace vornik::desktop
