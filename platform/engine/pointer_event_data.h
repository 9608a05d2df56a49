#pragma once

// What a pointer callback is told about the press it belongs to. Positions are screen pixels,
// origin at the bottom-left corner.

#include <glm/vec2.hpp>

namespace vornik::engine {

struct PointerEventData {
    int pointerId = 0;           // the touch's id; -1 for the mouse
    glm::vec2 position{0};       // where the pointer is now
    glm::vec2 pressPosition{0};  // where it went down
    glm::vec2 delta{0};          // movement since the previous event of this press
};

// Which pointer callbacks a component handles, so the event system can look for the nearest
// handler of each kind (a press may go to a button while a drag goes to the pager behind it).
enum PointerEvents : unsigned {
    kPointerNone = 0,
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerDrag = 1u << 3,
};

}  // namespace vornik::engine
