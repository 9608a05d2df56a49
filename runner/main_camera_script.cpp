/*
 * Drives the camera in two phases split by MoveWithPlayer. A playing status sets the flag and
 * Update then eases the camera along x each frame; ChangePosition clears it and hands the
 * transform to a coroutine that blends to the end pose.
 */
#include "runner/main_camera_script.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "runner/game_manager_script.h"
#include "runner/pose_blend.h"
#include "runner/smooth_damp.h"

namespace vornik::runner {

void MainCameraScript::Awake() {
    GameManagerScript::OnChangeGameStatus(engine()).Subscribe(this,
                                                              &MainCameraScript::ChangeStatus);
}

void MainCameraScript::OnDestroy() {
    GameManagerScript::OnChangeGameStatus(engine()).Unsubscribe(this,
                                                                &MainCameraScript::ChangeStatus);
}

void MainCameraScript::ChangeStatus(GameStatus status) {
    if (status == GameStatus::playing) {
        MoveWithPlayer = true;
    }
}

void MainCameraScript::Update() {
    engine::SceneObject* player = PlayerTransform.Get();
    if (!MoveWithPlayer || player == nullptr) {
        return;
    }
    const glm::vec3 position = transform().position();
    // Copying the camera's own y and z into the target leaves a distance to close in x alone.
    const glm::vec3 target{player->transform().position().x, position.y, position.z};
    transform().SetPosition(
        SmoothDamp(position, target, speed, Smoothness, engine().time().deltaTime()));
}

void MainCameraScript::ChangePosition() {
    // Cleared before the routine starts, so Update stops pulling the camera towards the player
    // during the blend.
    MoveWithPlayer = false;
    StartRoutine(ChangePositionCoroutine());
}

engine::Routine MainCameraScript::ChangePositionCoroutine() {
    const engine::Time& clock = engine().time();
    // Its own clock, started at one frame's duration rather than at the game time.
    const float start = clock.deltaTime();
    float current = start;
    const float end = start + TimeToMoveCameraEnd;
    const glm::vec3 fromPosition = transform().position();
    const glm::quat fromRotation = transform().rotation();
    // A duration of 0 skips the loop, so nothing is divided by it and the camera stays put.
    while (current < end) {
        current += clock.deltaTime();
        // With a duration of 1 and frames of 0.02, start is 0.02 and the first f is 0.02; the
        // clamp stops the last step from overshooting.
        const float f = std::clamp((current - start) / TimeToMoveCameraEnd, 0.0f, 1.0f);
        if (engine::SceneObject* goal = EndGamePosition.Get()) {
            const engine::Transform& to = goal->transform();
            transform().SetPosition(fromPosition + f * (to.position() - fromPosition));
            transform().SetRotation(Nlerp(fromRotation, to.rotation(), f));
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace vornik::runner
