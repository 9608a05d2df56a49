/*
 * Checks how a raised status travels from GameManagerScript to its subscribers, and how the status
 * and the stored crystal count behave across scene loads. The levels are built in code: a load
 * runs the builder, which points the fixture at the new scene's level manager and ties a fresh spy
 * to the shared list of heard statuses. A test calls BuildLevels, then Open, and only then uses
 * the manager. A load asked for through the manager gets one frame before the active scene is
 * checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runner/game_manager_script.h"
#include "runner/game_store.h"
#include "runner/level_manager_script.h"
#include "runner/main_canvas_script.h"
#include "tests/runner/runner_fixture.h"

namespace vornik::runner::testing {
namespace {

using Status = GameStatus;

// Records every status it hears, subscribed from creation to destruction like the game's own
// listeners.
class StatusSpy : public engine::Component {
  public:
    // Must be set before the first status is raised, because Hear dereferences it without a check.
    // The scene builder does so right after adding the component.
    std::vector<Status>* heard = nullptr;

  protected:
    void Awake() override {
        GameManagerScript::OnChangeGameStatus(engine()).Subscribe(this, &StatusSpy::Hear);
    }
    void OnDestroy() override {
        GameManagerScript::OnChangeGameStatus(engine()).Unsubscribe(this, &StatusSpy::Hear);
    }

  private:
    void Hear(Status status) { heard->push_back(status); }
};

class GameStatusTest : public RunnerFixture {
  protected:
    // Five level scenes, each with a level manager and a status spy.
    void BuildLevels(int count = 5) {
        std::vector<engine::SceneSource> scenes;
        for (int i = 0; i < count; ++i) {
            scenes.push_back({"level" + std::to_string(i), [this](engine::Engine& made) {
                                  engine::SceneObject& object = made.CreateObject("Level");
                                  // Overwritten by each scene build, so after a load the fixture's
                                  // pointer leads to the new scene's manager, not to the one that
                                  // was unloaded.
                                  manager = &object.AddComponent<LevelManagerScript>();
                                  object.AddComponent<StatusSpy>().heard = &heard;
                              }});
        }
        engine.SetBuildList(std::move(scenes));
    }
    void Open(int index) {
        engine.LoadScene(index);
        Frames(1);
    }

    std::vector<Status> heard;
    LevelManagerScript* manager = nullptr;
};

TEST_F(GameStatusTest, StartsPausedAndNotifiesEveryChangeEvenToTheSameStatus) {
    EXPECT_EQ(GameManagerScript::CurrentStatus(engine), Status::pause);
    // The do-nothing subscriber is there from the start, so a raise never meets an empty list.
    EXPECT_EQ(GameManagerScript::OnChangeGameStatus(engine).Count(), 1u);
    // Raised before any scene exists, so no spy hears it. That is why the list below holds three
    // statuses although four changes are made.
    GameManagerScript::ChangeGameStatus(engine, Status::playing);

    BuildLevels(1);
    Open(0);
    GameManagerScript::ChangeGameStatus(engine, Status::playing);
    GameManagerScript::ChangeGameStatus(engine, Status::playing);
    GameManagerScript::ChangeGameStatus(engine, Status::fail);
    EXPECT_EQ(heard, (std::vector{Status::playing, Status::playing, Status::fail}));
    EXPECT_EQ(GameManagerScript::CurrentStatus(engine), Status::fail);
}

TEST_F(GameStatusTest, AStatusOutlivesALoadAndAnUnloadedScenesListenersAreNotCalled) {
    BuildLevels();
    Open(0);
    GameManagerScript::ChangeGameStatus(engine, Status::win);
    manager->LoadNextLevel();
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_EQ(GameManagerScript::CurrentStatus(engine), Status::win);  // stale until a press

    // Drops the win heard by the first scene's spy, so that the list shows just what the second
    // scene hears.
    heard.clear();
    GameManagerScript::ChangeGameStatus(engine, Status::playing);
    EXPECT_EQ(heard, std::vector{Status::playing});  // once: the first scene's spy is gone
    // Two listeners: the do-nothing one and the second scene's spy.
    EXPECT_EQ(GameManagerScript::OnChangeGameStatus(engine).Count(), 2u);
}

TEST_F(GameStatusTest, TheWrapAfterTheLastSceneClearsTheCrystalsAndAReloadKeepsThem) {
    BuildLevels();
    Open(3);
    GameStore(engine).SetInt(VALUE_CrystalsKey, 7);
    // Goes from index 3 to 4, the last of five scenes. This is not a wrap yet, so the 7 crystals
    // stay.
    manager->LoadNextLevel();
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 4);
    EXPECT_EQ(GameStore(engine).GetInt(VALUE_CrystalsKey), 7);

    manager->ReloadLevel();
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 4);
    EXPECT_EQ(GameStore(engine).GetInt(VALUE_CrystalsKey), 7);

    manager->LoadNextLevel();
    // The index wraps from 4 to 0 at once, while the scene itself is checked a frame later.
    // ReloadLevel in between must therefore not bring scene 4 back.
    EXPECT_EQ(manager->current_index, 0);
    manager->ReloadLevel();  // reloads what LoadNextLevel chose
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(GameStore(engine).GetInt(VALUE_CrystalsKey), 0);
    // Written through to the file in the data folder.
    EXPECT_EQ(storage::KeyValueStore(dataFolder / storage::KeyValueStore::kFileName)
                  .GetInt(VALUE_CrystalsKey, -1),
              0);
}

TEST_F(GameStatusTest, WithOneSceneEveryNextLevelWrapsToItself) {
    BuildLevels(1);
    Open(0);
    GameStore(engine).SetInt(VALUE_CrystalsKey, 3);
    // With a single scene the step from 0 already passes the end, so it counts as a wrap and
    // clears the 3 crystals.
    manager->LoadNextLevel();
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(GameStore(engine).GetInt(VALUE_CrystalsKey), 0);
}

}  // namespace
}  // namespace vornik::runner::testing
