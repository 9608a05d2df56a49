/*
 * Fits the phone's screen into an area with a single scale for both axes, then converts points
 * with that scale, the screen's window origin and a flip of y. The mappings in both directions
 * rest on the same rectangle and scale, so they undo each other for points inside the screen.
 */
#include "platform/host/gl/phone_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace vornik::desktop {

PhoneLayout::PhoneLayout(glm::vec2 screenSize, WindowRect area) : _screenSize(screenSize) {
    if (_screenSize.x <= 0 || _screenSize.y <= 0) {
        _screenSize = {1, 1};
    }
    // Kept at 1 or more so the scale stays positive; the mapping to screen pixels divides by it.
    const float roomX = std::max(1.0f, area.width - 2 * kBezel);
    const float roomY = std::max(1.0f, area.height - 2 * kBezel);
    // The tighter axis decides. A 400x800 screen in a 428x428 area has 400x400 of room, giving
    // ratios 1 and 0.5, so it shows at 200x400.
    _scale = std::min(roomX / _screenSize.x, roomY / _screenSize.y);
    const float width = _screenSize.x * _scale;
    const float height = _screenSize.y * _scale;
    _screen = {std::round(area.x + (area.width - width) / 2),
               std::round(area.y + (area.height - height) / 2), width, height};
}

WindowRect PhoneLayout::BodyRect() const {
    return {_screen.x - kBezel, _screen.y - kBezel, _screen.width + 2 * kBezel,
            _screen.height + 2 * kBezel};
}

std::optional<glm::vec2> PhoneLayout::ScreenFromWindow(glm::vec2 window) const {
    if (!_screen.Contains(window)) {
        return std::nullopt;
    }
    return ClampedScreenFromWindow(window);
}

glm::vec2 PhoneLayout::ClampedScreenFromWindow(glm::vec2 window) const {
    const glm::vec2 local{(window.x - _screen.x) / _scale,
                          _screenSize.y - (window.y - _screen.y) / _scale};
    return glm::clamp(local, glm::vec2(0), _screenSize);
}

glm::vec2 PhoneLayout::WindowFromScreen(glm::vec2 screen) const {
    return {_screen.x + screen.x * _scale, _screen.y + (_screenSize.y - screen.y) * _scale};
}

glm::ivec2 PreferredWindowSize(glm::vec2 screenSize, glm::ivec2 usableDisplay, int panelWidth) {
    const float margin = 2 * PhoneLayout::kBezel + 24;
    const float maxHeight = std::max(320.0f, usableDisplay.y * 0.92f);
    const float phoneHeight = std::min(screenSize.y + margin, maxHeight);
    // The bezel and spare margin do not scale, so they come off first: an 800 pixel screen in a
    // 644 pixel phone height gives (644 - 52) / 800 = 0.74.
    const float scale = (phoneHeight - margin) / std::max(1.0f, screenSize.y);
    int width = static_cast<int>(std::ceil(screenSize.x * scale + margin)) + panelWidth;
    if (usableDisplay.x > 0) {
        width = std::min(width, usableDisplay.x);
    }
    return {width, static_cast<int>(std::ceil(phoneHeight))};
}

}  // namespace vornik::desktop
