#pragma once

// The eye the 3D world is drawn from: its object's world position and rotation (looking along
// the object's forward, +z, with its up as up), a vertical field of view and clip planes. The
// desktop preview draws what the main camera sees into the phone's screen, under the canvases.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/scene_data/described.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::render {

class Camera : public scene_data::Described<Camera> {
  public:
    // Vertical, in degrees; clamped to 1..179 when used.
    float fieldOfView = 60.0f;
    // Distances along the view; a far plane not beyond the near one is taken as near + 1.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // What the screen shows where no mesh is.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // World to view space as OpenGL wants it (looking down −z): the object's +x is the
    // screen's right, +y its up, +z straight ahead. This mirrors the world (a triangle's
    // winding turns round), so hosts draw both faces.
    glm::mat4 ViewMatrix() const;
    // View to clip space for a screen of width / height `aspect`.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point as a fraction of the screen (0..1, bottom-left origin) and its distance in
    // front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;

    // The camera the world is drawn from: the first enabled Camera on an object tagged
    // "MainCamera", else the first enabled Camera, in hierarchy order; null when there is none.
    static Camera* Main(engine::Engine& engine);

    std::string TypeName() const override { return "Camera"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("fieldOfView", &Camera::fieldOfView, 1, 179)
            .Field("nearClipPlane", &Camera::nearClipPlane, 0.01, 100)
            .Field("farClipPlane", &Camera::farClipPlane, 1, 10000)
            .Field("backgroundColor", &Camera::backgroundColor);
    }
};

}  // namespace vornik::render
