#pragma once

// The main camera: still until the run starts, then it follows the runner sideways (its world x
// only; height and forward position come from the object it rides on), eased by SmoothDamp.
// ChangePosition ends the following for good and moves the camera to EndGamePosition's pose
// over TimeToMoveCameraEnd seconds; the target pose is read anew each frame. The runner switches
// this component off at the finish and at death.

#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "runner/game_status.h"

namespace vornik::runner {

class MainCameraScript : public scene_data::Described<MainCameraScript> {
  public:
    // The object whose world x the camera follows (the runner's sideways container).
    engine::Ref<engine::SceneObject> PlayerTransform;
    engine::Ref<engine::SceneObject> EndGamePosition;
    glm::vec3 speed{0.0f};             // the smoothing's velocity state
    float Smoothness = 0.3f;           // seconds
    float TimeToMoveCameraEnd = 1.0f;  // seconds
    bool MoveWithPlayer = false;

    void ChangePosition();

    template <class D>
    static void Describe(D& d) {
        d.Field("PlayerTransform", &MainCameraScript::PlayerTransform)
            .Field("EndGamePosition", &MainCameraScript::EndGamePosition)
            .Field("Smoothness", &MainCameraScript::Smoothness, 0.1, 1)
            .Field("TimeToMoveCameraEnd", &MainCameraScript::TimeToMoveCameraEnd, 0.1, 5)
            .Operation("ChangePosition", &MainCameraScript::ChangePosition);
    }

    std::string TypeName() const override { return "MainCameraScript"; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ChangeStatus(GameStatus status);
    engine::Routine ChangePositionCoroutine();
};

}  // namespace vornik::runner
