#include "platform/physics2d/pose_2d.h"

#include <cmath>

#include "platform/engine/transform.h"

namespace vornik::physics2d {

Pose2D ReadPose(const engine::Transform& transform) {
    const glm::vec3 at = transform.position();
    // The turn of the x axis: a rotation about z alone gives its angle, anything else its
    // shadow on the plane.
    const glm::vec3 right = transform.rotation() * glm::vec3(1, 0, 0);
    return {{at.x, at.y}, std::atan2(right.y, right.x)};
}

void WritePose(engine::Transform& transform, const Pose2D& pose) {
    const float z = transform.position().z;
    transform.SetPosition({pose.position.x, pose.position.y, z});
    transform.SetRotation(glm::angleAxis(pose.angle, glm::vec3(0, 0, 1)));
}

glm::vec2 Rotate(glm::vec2 p, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace vornik::physics2d
