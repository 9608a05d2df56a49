#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace vornik::render {
namespace {

float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

glm::mat4 Camera::ViewMatrix() const {
    const engine::Transform& t = transform();
    // The camera's own axes, unscaled: +x right, +y up, +z ahead. OpenGL looks down −z, so the
    // view turns z round; the object's right stays on the screen's right, as game engines show
    // their worlds (a mirror of what a right-handed look-at would give).
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(Finite(fieldOfView, 60.0f), 1.0f, 179.0f);
    const float nearPlane = std::max(Finite(nearClipPlane, 0.3f), 1e-4f);
    float farPlane = Finite(farClipPlane, 1000.0f);
    if (farPlane <= nearPlane) {
        farPlane = nearPlane + 1;
    }
    const float a = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0f;
    return glm::perspective(glm::radians(fov), a, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Camera* Camera::Main(engine::Engine& engine) {
    Camera* first = nullptr;
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        if (camera->object().CompareTag("MainCamera")) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

}  // namespace vornik::render
