#pragma once

// A transform's pose as the 2D world sees it: position in the xy plane and the turn about z
// (radians, counter-clockwise). Writing keeps the transform's z.

#include <glm/vec2.hpp>

namespace vornik::engine {
class Transform;
}

namespace vornik::physics2d {

struct Pose2D {
    glm::vec2 position{0};
    float angle = 0;
};

Pose2D ReadPose(const engine::Transform& transform);
void WritePose(engine::Transform& transform, const Pose2D& pose);

// p turned by angle radians, counter-clockwise.
glm::vec2 Rotate(glm::vec2 p, float angle);

}  // namespace vornik::physics2d
