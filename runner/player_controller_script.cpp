/*
 * Turns the primary pointer into steering, running and punches, and carries the runner from the
 * first press to the boss or to its death. Update polls the pointer each frame and acts according
 * to the flags running, atFinish and finished, which Finish, FinalPunch, Die and the camera
 * routine change. Effects that take time run as routines: the delayed smash and the camera moves.
 * Both look their references up again after waiting, since objects may be gone by then.
 */
#include "runner/player_controller_script.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "runner/enemies_object_script.h"
#include "runner/finish_battle_ui_script.h"
#include "runner/finish_script.h"
#include "runner/game_manager_script.h"
#include "runner/hammer_controller_script.h"
#include "runner/main_camera_script.h"
#include "runner/player_animations_script.h"
#include "runner/pose_blend.h"
#include "runner/progress_panel_script.h"
#include "runner/runner_moments.h"

namespace vornik::runner {

void PlayerControllerScript::Awake() {
    FinishBattleUI = engine().FindObjectOfType<FinishBattleUIScript>();
}

void PlayerControllerScript::Update() {
    const engine::PrimaryPointer& pointer = engine().input().primary();
    const glm::vec3 position(pointer.position, 0.0f);
    if (pointer.pressed) {
        // Decided only on the frame of the press and kept while the pointer is held, so a drag
        // that began on a control stays the control's even after it slides off.
        _pressOnControl = PressTakenByControl();
    }
    const bool own = !_pressOnControl;
    if (pointer.pressed && own && !atFinish) {
        FirstTouch = position;
        if (engine::SceneObject* container = PlayerContainer.Get()) {
            // Taken anew at each press, so a second drag continues from where the body stands
            // instead of jumping back to the middle.
            StartingPosition = container->transform().localPosition;
        }
        // Guards the playing notification: later presses only move the steering anchor.
        if (!isPlaying) {
            GameManagerScript::ChangeGameStatus(engine(), GameStatus::playing);
            running = true;
            isPlaying = true;
        }
    }
    if (pointer.held && own && !atFinish) {
        Steer(position);
    }
    // Comes after the press step, so the frame of the first press already moves the runner.
    if (running) {
        transform().Translate(transform().forward() * engine().time().deltaTime() * Speed);
    }
    // The status is checked as well as finished, because the battle can end without FinalPunch;
    // once the status leaves playing, presses no longer punch.
    if (atFinish && GameManagerScript::CurrentStatus(engine()) == GameStatus::playing &&
        pointer.pressed && own && !finished) {
        HitBoss();
    }
}

bool PlayerControllerScript::PressTakenByControl() {
    const ui::EventSystem* events = ui::EventSystem::current(engine());
    return events != nullptr && events->IsAnyPointerPressing();
}

void PlayerControllerScript::Steer(const glm::vec3& pointer) {
    SecondTouch = pointer;
    TouchDistance = pointer.x - FirstTouch.x;
    direction = TouchDistance / static_cast<float>(Range);
    engine::SceneObject* container = PlayerContainer.Get();
    // The sign of the travel picks the side, and share below uses its size only. With Range 100, a
    // travel of -25 pixels gives direction -0.25 and moves the body a quarter of the way to
    // LeftPoint; 150 pixels gives 1.5, cut to 1, which is RightPoint itself.
    engine::SceneObject* side = direction < 0 ? LeftPoint.Get() : RightPoint.Get();
    // A Range of 0 gives an infinite or undefined direction; only a finite one moves the body.
    if (container == nullptr || side == nullptr || direction == 0 || std::isnan(direction)) {
        return;
    }
    const float share = std::min(1.0f, std::abs(direction));
    // Interpolates from the anchor, not from the current position, so the result depends on the
    // pointer's place and not on the number of frames held.
    container->transform().localPosition =
        StartingPosition + (side->transform().localPosition - StartingPosition) * share;
}

void PlayerControllerScript::Stop(EnemiesObjectScript* enemies) {
    // The routine holds the group as a reference, not as a raw pointer, so a group destroyed
    // during the delay is found missing and skipped; the remaining effects still play.
    StartRoutine(KillEnemies(enemies));
    if (PlayerAnimationsScript* animations = PlayerAnimations.Get()) {
        animations->Attack();
    }
}

engine::Routine PlayerControllerScript::KillEnemies(engine::Ref<EnemiesObjectScript> enemies) {
    co_await engine::WaitSeconds{VALUE_SmashDelay};
    if (EnemiesObjectScript* group = enemies.Get()) {
        group->Die();
    }
    if (engine::SceneObject* particles = Particles.Get()) {
        particles->SetActive(false);
    }
    if (ProgressPanelScript* panel = ProgressPanel.Get()) {
        panel->KillEnemies();
    }
    if (HammerControllerScript* hammer = GetComponent<HammerControllerScript>()) {
        hammer->DefaultHammer();
    }
    RunnerMoments::Raise(engine(), "smash", transform().position().z);
    PlayHit();
}

void PlayerControllerScript::Finish(FinishScript* finish) {
    FinishObject = finish;
    // Only the forward run ends here; atFinish is set when the camera routine completes, so
    // steering still works during the move and punches wait for its end.
    running = false;
    if (engine::SceneObject* camera = CameraTransform.Get()) {
        if (MainCameraScript* follow = camera->GetComponent<MainCameraScript>()) {
            // The follow component sets the camera's position too and would work against the
            // routine started below.
            follow->SetEnabled(false);
        }
    }
    if (finish != nullptr) {
        StartRoutine(CameraFinishCoroutine(finish->CameraPosition));
    }
}

engine::Routine PlayerControllerScript::CameraFinishCoroutine(
    engine::Ref<engine::SceneObject> target) {
    engine::SceneObject* camera = CameraTransform.Get();
    if (camera != nullptr) {
        const float t0 = engine().time().time();
        const float end = t0 + VALUE_CameraMoveDuration;
        float current = t0;
        const glm::vec3 p0 = camera->transform().position();
        const glm::quat r0 = camera->transform().rotation();
        while (current < end) {
            // Counts the frame's own deltaTime in, so the first pass already moves the camera.
            // With frames of 0.03 s, f runs through about 1/3, 2/3 and 1 over the 0.09 s; the
            // clamp keeps a long frame from overshooting the goal.
            current = engine().time().time() + engine().time().deltaTime();
            const float f = std::clamp((current - t0) / VALUE_CameraMoveDuration, 0.0f, 1.0f);
            camera = CameraTransform.Get();
            const engine::SceneObject* goal = target.Get();
            if (camera == nullptr || goal == nullptr) {
                co_return;
            }
            // Blends from the fixed start pose to the goal's pose of this frame, so a goal that
            // moves is still met when f reaches 1.
            camera->transform().SetPosition(p0 + (goal->transform().position() - p0) * f);
            camera->transform().SetRotation(Nlerp(r0, goal->transform().rotation(), f));
            co_await engine::NextFrame{};
        }
    }
    atFinish = true;
    FinishScript* finish = FinishObject.Get();
    // Looked up again because frames have passed since the last check. Under the boss, the camera
    // moves along with it.
    if (camera = CameraTransform.Get(); camera != nullptr && finish != nullptr) {
        if (engine::SceneObject* boss = finish->BossTransform.Get()) {
            camera->SetParent(boss, true);
        }
    }
    if (FinishBattleUIScript* screen = FinishBattleUI.Get()) {
        screen->ShowScreen();
    }
    if (PlayerAnimationsScript* animations = PlayerAnimations.Get()) {
        animations->FinishPunch();
    }
}

// Checks no flags itself; the conditions for a punch are tested in Update.
void PlayerControllerScript::HitBoss() {
    if (FinishScript* finish = FinishObject.Get()) {
        finish->HitBoss();
    }
    if (PlayerAnimationsScript* animations = PlayerAnimations.Get()) {
        animations->FinishPunch();
    }
    RunnerMoments::Raise(engine(), "punch", transform().position().z);
    PlayHit();
}

void PlayerControllerScript::FinalPunch() {
    // Comes before the new camera routine: two of them running at once would both set the camera's
    // pose. It also drops a smash still waiting for its delay.
    StopAllRoutines();
    FinishScript* finish = FinishObject.Get();
    if (finish != nullptr) {
        StartRoutine(CameraFinishCoroutine(finish->SecondCameraPosition));
    }
    if (PlayerAnimationsScript* animations = PlayerAnimations.Get()) {
        animations->Finish();
    }
    if (finish != nullptr) {
        ProgressPanelScript* panel = ProgressPanel.Get();
        // The panel's Amount at this moment goes with the final blow; without a panel it is 0.
        finish->KillBoss(panel != nullptr ? panel->Amount : 0.0f, panel);
    }
    finished = true;
}

void PlayerControllerScript::Die() {
    if (engine::SceneObject* camera = CameraTransform.Get()) {
        // Detached, the camera no longer rides on its parent, and with the follow component off it
        // stays where the death happened.
        camera->SetParent(nullptr, true);
        if (MainCameraScript* follow = camera->GetComponent<MainCameraScript>()) {
            follow->SetEnabled(false);
        }
    }
    running = false;
    RunnerMoments::Raise(engine(), "death", transform().position().z);
    PlayHit();
    if (PlayerAnimationsScript* animations = PlayerAnimations.Get()) {
        if (animation::Animator* animator = animations->GetComponent<animation::Animator>()) {
            // With the animator off, no clip drives the body any more.
            animator->SetEnabled(false);
        }
    }
}

// Sets the forward movement only; isPlaying and the game status stay as they are, so before the
// first press that press still sends the playing notification.
void PlayerControllerScript::Run() {
    running = true;
}

void PlayerControllerScript::PlayHit() {
    if (playback::MobileHapticsVibration* haptics = Haptics.Get()) {
        haptics->PlayVibration(VALUE_HitVibration);
    }
}

}  // namespace vornik::runner
