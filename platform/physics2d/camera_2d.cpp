/*
 * Keeps the camera's object over what it follows: enabling cuts straight there, then each Update
 * closes part of the gap, leaving z alone.
 */
#include "platform/physics2d/camera_2d.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace vornik::physics2d {

glm::vec2 Camera2D::centre() const {
    const glm::vec3 at = transform().position();
    return {at.x, at.y};
}

// Callers check follow first; it is dereferenced here.
glm::vec2 Camera2D::Target() const {
    const glm::vec3 at = follow->transform().position();
    return glm::vec2(at.x, at.y) + offset;
}

void Camera2D::OnEnable() {
    Cut();
}

void Camera2D::Cut() {
    if (follow) {
        const glm::vec2 target = Target();
        transform().SetPosition({target.x, target.y, transform().position().z});
    }
}

void Camera2D::Update() {
    if (!follow) {
        return;
    }
    const float dt = engine().time().deltaTime();
    // Exponential, so two half steps ease as far as one whole: dt 0.25 with smoothTime 0.25 gives
    // about 0.63.
    const float share = smoothTime > 0 ? 1 - std::exp(-dt / smoothTime) : 1.0f;
    const glm::vec2 at = centre() + (Target() - centre()) * share;
    transform().SetPosition({at.x, at.y, transform().position().z});
}

}  // namespace vornik::physics2d
