#pragma once

// What part of the 2D world a view shows: the camera's object sits at the centre of the screen,
// pixelsPerUnit screen pixels to a world unit. With an object to follow, the camera eases
// towards that object's position plus offset (reaching about two thirds of the way in
// smoothTime seconds; 0 sticks to it), and starts on it when enabled. The desktop preview draws
// the world through the first active camera, behind the user interface, on its background colour;
// static shapes in the ground colour.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"

namespace vornik::physics2d {

class Camera2D : public scene_data::Described<Camera2D> {
  public:
    engine::Ref<engine::SceneObject> follow;
    glm::vec2 offset{0};
    float pixelsPerUnit = 100;
    float smoothTime = 0.25f;
    glm::vec4 background{0.45f, 0.66f, 0.85f, 1};
    glm::vec4 ground{0.36f, 0.52f, 0.27f, 1};

    // The world point at the screen's centre.
    glm::vec2 centre() const;
    // Goes to the followed object at once, without easing: a cut, where a pan would sweep the
    // view across the world (a car put back at its start).
    void Cut();

    std::string TypeName() const override { return "Camera2D"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("follow", &Camera2D::follow)
            .Field("offset", &Camera2D::offset)
            .Field("pixelsPerUnit", &Camera2D::pixelsPerUnit, 10, 400)
            .Field("smoothTime", &Camera2D::smoothTime, 0, 2)
            .Field("background", &Camera2D::background)
            .Field("ground", &Camera2D::ground)
            .Operation("Cut", &Camera2D::Cut);
    }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    glm::vec2 Target() const;
};

}  // namespace vornik::physics2d
