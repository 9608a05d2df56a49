#pragma once

// The display a device profile describes: its size in pixels and the part of it that no notch,
// rounded corner or system bar covers. The desktop host draws the phone from it; tests pick one.

#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/rect.h"

namespace vornik::ui {

struct DeviceScreen {
    std::string name;
    glm::ivec2 size{1080, 1920};  // pixels
    // Pixels, origin at the bottom-left corner.
    Rect safeArea{0, 0, 1080, 1920};

    // A plain portrait phone: 1080 × 1920, everything safe.
    static DeviceScreen Portrait();
    // A tall portrait phone with a camera notch: 1080 × 2340, the top 96 pixels unsafe and the
    // bottom 48 taken by the gesture bar.
    static DeviceScreen NotchedPortrait();
    // The notched phone turned left: the notch on the left edge, the gesture bar at the bottom.
    static DeviceScreen NotchedLandscape();

    // Empty when the profile is usable, otherwise what is wrong with it.
    std::string Problem() const;
};

}  // namespace vornik::ui
