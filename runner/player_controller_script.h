#pragma once

// The runner: the first press starts the run, dragging steers the body sideways, the object moves
// forward every frame, touching an enemy group smashes it, the finish takes the camera to the
// boss, presses there are punches, and a death stops everything.
//
// Each frame, in this order (the pointer is the primary one: mouse button 0 or the first touch):
//
//     step  | when                                       | what
//     ------+--------------------------------------------+----------------------------------------
//     press | the pointer went down, not atFinish        | anchor: FirstTouch, StartingPosition;
//           |                                            | the first press of the scene also sets
//           |                                            | playing, running and isPlaying
//     drag  | the pointer is held (press frame included),| the container goes from StartingPosition
//           | not atFinish                               | towards LeftPoint / RightPoint by
//           |                                            | min(1, |travel| / Range)
//     run   | running                                    | forward × deltaTime × Speed
//     punch | atFinish, playing, pressed, not finished   | HitBoss()
//
// A press that a control of the display took (the event system holds it on an object, as with
// Back) is not the runner's: until it is released it neither starts the run, steers nor punches.
//
//     state              | flags                                   | left by
//     -------------------+-----------------------------------------+----------------------------
//     waiting            | isPlaying false                         | first press
//     running            | isPlaying, running                      | Finish, Die
//     to the finish view | running false, camera routine active    | end of the camera routine
//     battle             | atFinish, not finished                  | FinalPunch, the countdown
//     final              | finished                                | scene change
//     dead               | running false, the body's animator off  | scene change
//
// A missing scene reference makes the step that needs it do nothing.

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "playback/mobile_haptics_vibration.h"
#include "runner/moving_objects_script.h"
#include "runner/player_animations_script.h"
#include "runner/progress_panel_script.h"

namespace vornik::runner {

class EnemiesObjectScript;
class FinishBattleUIScript;
class FinishScript;
class PlayerAnimationsScript;

class PlayerControllerScript : public scene_data::Described<PlayerControllerScript> {
  public:
    static constexpr float VALUE_SmashDelay = 0.14f;          // seconds from contact to smash
    static constexpr float VALUE_CameraMoveDuration = 0.09f;  // seconds to a finish view
    static constexpr std::int32_t VALUE_HitVibration = 2;     // smash, punch and death

    engine::Ref<engine::SceneObject> PlayerContainer;  // moved sideways (its local position)
    engine::Ref<engine::SceneObject> LeftPoint;        // local position: leftmost target
    engine::Ref<engine::SceneObject> RightPoint;       // local position: rightmost target
    engine::Ref<PlayerAnimationsScript> PlayerAnimations;
    engine::Ref<MovingObjectsScript> MovingObjects;  // not used
    engine::Ref<ProgressPanelScript> ProgressPanel;
    engine::Ref<engine::SceneObject> Particles;  // the hammer's power particles
    glm::vec3 FirstTouch{0.0f};                  // screen pixels, at the latest press
    glm::vec3 SecondTouch{0.0f};                 // screen pixels, latest frame held
    std::int32_t Range = 100;                    // pixels of travel from the press to a side
    float TouchDistance = 0.0f;                  // pixels of horizontal travel since the press
    float direction = 0.0f;                      // TouchDistance / Range
    glm::vec3 StartingPosition{0.0f};            // the container's local position at the press
    bool isPlaying = false;
    engine::Ref<EnemiesObjectScript> CurrentEnemy;  // not used
    bool running = false;
    float Speed = 10.0f;                               // world units per second
    engine::Ref<engine::SceneObject> CameraTransform;  // carries MainCameraScript
    engine::Ref<FinishScript> FinishObject;            // the finish reached
    engine::Ref<playback::MobileHapticsVibration> Haptics;
    engine::Ref<FinishBattleUIScript> FinishBattleUI;  // found at creation
    bool atFinish = false;
    bool finished = false;

    // The runner touched an enemy group: the attack plays now, the group breaks 0.14 s later.
    void Stop(EnemiesObjectScript* enemies);
    // The runner reached the finish: it stops and the camera moves to the battle view.
    void Finish(FinishScript* finish);
    // The boss's health is used up.
    void FinalPunch();
    // One punch of the boss battle.
    void HitBoss();
    void Die();
    void Run();

    template <class D>
    static void Describe(D& d) {
        d.Field("PlayerContainer", &PlayerControllerScript::PlayerContainer)
            .Field("LeftPoint", &PlayerControllerScript::LeftPoint)
            .Field("RightPoint", &PlayerControllerScript::RightPoint)
            .Field("PlayerAnimations", &PlayerControllerScript::PlayerAnimations)
            .Field("MovingObjects", &PlayerControllerScript::MovingObjects)
            .Field("ProgressPanel", &PlayerControllerScript::ProgressPanel)
            .Field("Particles", &PlayerControllerScript::Particles)
            .Field("Range", &PlayerControllerScript::Range, 0, 600)
            .Field("Speed", &PlayerControllerScript::Speed, 0.1, 50)
            .Field("CameraTransform", &PlayerControllerScript::CameraTransform)
            .Field("Haptics", &PlayerControllerScript::Haptics)
            .Operation("FinalPunch", &PlayerControllerScript::FinalPunch)
            .Operation("HitBoss", &PlayerControllerScript::HitBoss)
            .Operation("Die", &PlayerControllerScript::Die)
            .Operation("Run", &PlayerControllerScript::Run);
    }

    std::string TypeName() const override { return "PlayerControllerScript"; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Steer(const glm::vec3& pointer);
    bool PressTakenByControl();
    void PlayHit();
    engine::Routine KillEnemies(engine::Ref<EnemiesObjectScript> enemies);
    engine::Routine CameraFinishCoroutine(engine::Ref<engine::SceneObject> target);

    bool _pressOnControl = false;  // the pointer's current press went to a control
};

}  // namespace vornik::runner
