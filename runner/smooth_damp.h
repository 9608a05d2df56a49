#pragma once

// The critically damped spring that eases a value towards a target, as game engines' smoothing
// functions do. `velocity` is the caller's state, carried from one frame to the next.
//
//     ω = 2 / T (T raised to at least 0.0001), e = ω·dt, k = 1 / (1 + e + 0.48e² + 0.235e³)
//     change = x − g; temp = (v + ω·change)·dt; v' = (v − ω·temp)·k; x' = g + (change + temp)·k
//
// A result that passed the target is the target, with the velocity zeroed: no overshoot.

#include <glm/vec3.hpp>

namespace vornik::runner {

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime);

}  // namespace vornik::runner
