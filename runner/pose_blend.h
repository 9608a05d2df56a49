#pragma once

// Normalised linear interpolation of rotations, the blend the camera moves use: the shorter way
// round, so a target whose quaternion has the opposite sign does not send the camera the long way.

#include <glm/gtc/quaternion.hpp>

namespace vornik::runner {

inline glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace vornik::runner
