/*
 * Moves an object against its own forward direction while Moving is set. The flag is raised by the
 * playing status, which Awake subscribes to and OnDestroy unsubscribes from.
 */
#include "runner/moving_object_script.h"

#include "platform/engine/engine.h"
#include "runner/game_manager_script.h"
#include "runner/moving_objects_script.h"

namespace vornik::runner {

void MovingObjectScript::Awake() {
    MovingObjectsManager = engine().FindObjectOfType<MovingObjectsScript>();
    GameManagerScript::OnChangeGameStatus(engine()).Subscribe(this,
                                                              &MovingObjectScript::ChangeStatus);
}

void MovingObjectScript::OnDestroy() {
    GameManagerScript::OnChangeGameStatus(engine()).Unsubscribe(this,
                                                                &MovingObjectScript::ChangeStatus);
}

void MovingObjectScript::ChangeStatus(GameStatus status) {
    if (status == GameStatus::playing) {
        Moving = true;
    }
}

void MovingObjectScript::Update() {
    if (Moving) {
        // Scaling by the frame time keeps the speed independent of the frame rate: Speed 2 over a
        // 0.5 second frame moves it 1 unit.
        transform().SetPosition(transform().position() -
                                transform().forward() * Speed * engine().time().deltaTime());
    }
}

}  // namespace vornik::runner
