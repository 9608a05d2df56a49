#pragma once

// Polling helpers over the engine's input for user-interface code: what components read when
// they sample the finger themselves instead of waiting for pointer events.

#include <optional>
#include <span>

#include <glm/vec2.hpp>

#include "platform/engine/input.h"

namespace vornik::ui {

// The first touch of the current list (screen pixels), or none when no finger is down. Mouse
// presses are not touches.
inline std::optional<glm::vec2> FirstTouchPosition(const engine::Input& input) {
    if (input.touchCount() == 0) {
        return std::nullopt;
    }
    return input.GetTouch(0).position;
}

// Mouse button 0 while it is in use, otherwise the first touch.
inline const engine::PrimaryPointer& PrimaryPointer(const engine::Input& input) {
    return input.primary();
}

inline std::span<const engine::Touch> Touches(const engine::Input& input) {
    return input.touches();
}

}  // namespace vornik::ui
