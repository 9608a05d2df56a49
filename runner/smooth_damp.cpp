/*
 * Moves a point one frame along its spring and rewrites the caller's velocity, so the next call
 * for the same point must be given that velocity back.
 */
#include "runner/smooth_damp.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace vornik::runner {

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime) {
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float e = omega * deltaTime;
    const float k = 1.0f / (1.0f + e + 0.48f * e * e + 0.235f * e * e * e);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    glm::vec3 result = target + (change + temp) * k;
    // Positive only if the result lies beyond the target; a start on the target gives 0.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

}  // namespace vornik::runner
