#pragma once

// Conversions between our glm values and Bullet's, and the sanitising every pose and extent
// handed to Bullet goes through (a non-finite value from a scene file or a script must never
// reach the solver). Internal to the 3D physics module.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/transform.h"

namespace vornik::physics3d {

inline constexpr float kSmallest = 1e-4f;  // the least extent a shape may have

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline float Finite0(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
// A shape's extent: its size, at least kSmallest; kSmallest when not finite.
inline float Extent(float value) {
    return std::isfinite(value) ? std::max(std::abs(value), kSmallest) : kSmallest;
}

// The transform's world pose; a non-finite position counts as the origin, a rotation that cannot
// be normalised as none.
inline btTransform PoseOf(const engine::Transform& transform) {
    glm::quat rotation = transform.rotation();
    glm::vec3 position = transform.position();
    if (!Finite(position)) {
        position = glm::vec3(0.0f);
    }
    const float length = glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
    rotation = std::isfinite(length) && length > 1e-6f ? rotation / length : glm::quat(1, 0, 0, 0);
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace vornik::physics3d
