/*
 * Shows and hides the canvas screens as the game status changes, and passes the screens' controls
 * on to the scene's level manager. Awake looks that manager up once and subscribes to the status;
 * from then on ChangeStatus picks the screen, and the control methods forward to the manager if it
 * is there.
 */
#include "runner/main_canvas_script.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "runner/game_manager_script.h"
#include "runner/level_manager_script.h"

namespace vornik::runner {
namespace {

// An unset or vanished reference is skipped, so a canvas without one of its screens still switches
// the others.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* found = object.Get()) {
        found->SetActive(active);
    }
}

}  // namespace

void MainCanvasScript::Awake() {
    LevelManager = engine().FindObjectOfType<LevelManagerScript>();
    if (!LevelManager) {
        log::Warning(WARNING_NoLevelManager, Context());
    }
    GameManagerScript::OnChangeGameStatus(engine()).Subscribe(this,
                                                              &MainCanvasScript::ChangeStatus);
}

void MainCanvasScript::OnDestroy() {
    // Must name the same object and method as the subscription in Awake; left subscribed, a later
    // status change could call into a destroyed canvas.
    GameManagerScript::OnChangeGameStatus(engine()).Unsubscribe(this,
                                                                &MainCanvasScript::ChangeStatus);
}

void MainCanvasScript::ChangeStatus(GameStatus status) {
    switch (status) {
        case GameStatus::playing:
            CloseStartingScreen();
            break;
        case GameStatus::fail:
            ShowGameOverScreen();
            break;
        case GameStatus::win:
            ShowWinScreen();
            break;
        case GameStatus::pause:
            break;
    }
}

void MainCanvasScript::CloseStartingScreen() {
    SetActive(StartingScreen, false);
}

void MainCanvasScript::ShowGameOverScreen() {
    SetActive(GameOverScreen, true);
    SetActive(UI, false);
}

void MainCanvasScript::ShowWinScreen() {
    SetActive(WinScreen, true);
    SetActive(UI, false);
}

void MainCanvasScript::LoadNextLevel() {
    if (LevelManagerScript* manager = LevelManager.Get()) {
        manager->LoadNextLevel();
    }
}

void MainCanvasScript::Back() {
    // Uses the direct load of scene 0, not the wrap in LoadNextLevel, which clears the crystals.
    if (LevelManagerScript* manager = LevelManager.Get()) {
        manager->LoadFirstScene();
    }
}

void MainCanvasScript::ReloadLevel() {
    if (LevelManagerScript* manager = LevelManager.Get()) {
        manager->ReloadLevel();
    }
}

}  // namespace vornik::runner
