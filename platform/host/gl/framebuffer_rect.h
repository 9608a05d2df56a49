#pragma once

// A rectangle in window pixels (top-left origin, fractional) as the framebuffer pixels it covers
// (bottom-left origin, whole), for a viewport or a scissor box. A pixel is in when its centre is,
// the rule the rasteriser fills a triangle's edge by, so a viewport over the phone's screen ends
// on the same column as the bezel and the rounded corners drawn around it: a wider one would
// leave a column of the 3D view outside them.

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "platform/host/gl/phone_layout.h"

namespace vornik::desktop {

struct FramebufferRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// `scale`: framebuffer pixels per window pixel; `drawableHeight` in framebuffer pixels.
inline FramebufferRect ToFramebuffer(const WindowRect& rect, glm::vec2 scale, int drawableHeight) {
    // The first pixel whose centre is at or past `edge`.
    const auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    const int left = first(rect.x * scale.x);
    const int right = first((rect.x + rect.width) * scale.x);
    const int top = first(rect.y * scale.y);
    const int bottom = first((rect.y + rect.height) * scale.y);
    return {left, drawableHeight - bottom, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace vornik::desktop
