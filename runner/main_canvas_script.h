#pragma once

// The start, game-over and win screens, following the game status:
//
//     status   | screens
//     ---------+----------------------------------------------------------
//     playing  | StartingScreen hidden (again, with no effect, if it is)
//     fail     | GameOverScreen shown, UI (the in-run display) hidden
//     win      | WinScreen shown, UI hidden
//     pause    | nothing
//
// Nothing closes the end screens; the next scene load replaces them. The screens' controls call
// LoadNextLevel and ReloadLevel, which go to the scene's LevelManagerScript; the display's Back
// control calls Back, which leaves the level for the showcase at once, in any state of the run,
// the crystals kept.

#include <string>
#include <string_view>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "runner/game_status.h"

namespace vornik::runner {

class LevelManagerScript;

class MainCanvasScript : public scene_data::Described<MainCanvasScript> {
  public:
    static constexpr std::string_view WARNING_NoLevelManager =
        "MainCanvasScript finds no LevelManagerScript in the scene: its controls load nothing";

    engine::Ref<engine::SceneObject> StartingScreen;
    engine::Ref<engine::SceneObject> GameOverScreen;
    engine::Ref<engine::SceneObject> WinScreen;
    engine::Ref<engine::SceneObject> UI;
    engine::Ref<engine::SceneObject> Bolt;         // not used by the screens
    engine::Ref<LevelManagerScript> LevelManager;  // found at creation

    void CloseStartingScreen();
    void ShowGameOverScreen();
    void ShowWinScreen();
    void LoadNextLevel();
    void ReloadLevel();
    void Back();

    template <class D>
    static void Describe(D& d) {
        d.Field("StartingScreen", &MainCanvasScript::StartingScreen)
            .Field("GameOverScreen", &MainCanvasScript::GameOverScreen)
            .Field("WinScreen", &MainCanvasScript::WinScreen)
            .Field("UI", &MainCanvasScript::UI)
            .Field("Bolt", &MainCanvasScript::Bolt)
            .Operation("CloseStartingScreen", &MainCanvasScript::CloseStartingScreen)
            .Operation("ShowGameOverScreen", &MainCanvasScript::ShowGameOverScreen)
            .Operation("ShowWinScreen", &MainCanvasScript::ShowWinScreen)
            .Operation("LoadNextLevel", &MainCanvasScript::LoadNextLevel)
            .Operation("ReloadLevel", &MainCanvasScript::ReloadLevel)
            .Operation("Back", &MainCanvasScript::Back);
    }

    std::string TypeName() const override { return "MainCanvasScript"; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ChangeStatus(GameStatus status);
};

}  // namespace vornik::runner
