// The runner's levels from the showcase: the control that starts them, the levels in build
// order with their tracks laid, and the wrap after the last level back to the showcase.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/showcase/back_key.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/analytics/analytics_client.h"
#include "platform/host/input_script.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "runner/finish_script.h"
#include "runner/game_manager_script.h"
#include "runner/game_store.h"
#include "runner/hammer_controller_script.h"
#include "runner/main_canvas_script.h"
#include "runner/moving_objects_script.h"
#include "runner/player_controller_script.h"
#include "tests/apps/showcase/showcase_fixture.h"

namespace vornik::showcase::testing {
namespace {

// The crystal count is written at the wrap: keep it in a folder of this test's own.
class DataFolder {
  public:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder. The constructor only names the path and exports it, replacing any value set before;
    // it creates nothing on disk.
    DataFolder()
        : path(std::filesystem::temp_directory_path() /
               ("vornik-showcase-runner-" + std::to_string(::getpid()))) {
        ::setenv("VORNIK_DATA_DIR", path.c_str(), 1);
    }
    // Tests run in one process share the same path, so clearing it here is what gives the next one
    // an empty store. Removing a path that was never created is not an error.
    ~DataFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

class ShowcaseRunner : public ShowcaseFixture {
  protected:
    DataFolder data;  // made after the fixture's engine, but before anything opens the store
};

TEST_F(ShowcaseRunner, PlayTheRunnerStartsTheFirstTutorialAndTheLastLevelWrapsToTheShowcase) {
    Click("PlayRunner");
    // The click's last frame asks for the level; the load takes effect in this one.
    host.Frames(1);
    EXPECT_EQ(engine.ActiveScene().name(), "tutorial0");

    // A count other than 0 tells the two outcomes apart: 9 must survive all five levels, and only
    // the wrap after level2 brings it to 0.
    runner::GameStore(engine).SetInt(runner::VALUE_CrystalsKey, 9);
    const std::size_t start = TraceSize();
    for (const char* level : {"tutorial0", "tutorial1", "tutorial2", "level", "level2"}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(engine.ActiveScene().name(), level);
        auto* track = engine.FindObjectOfType<runner::MovingObjectsScript>();
        ASSERT_NE(track, nullptr);
        // Indexing the names by the enumerator's value holds only while the table keeps the enum's
        // order, starting from 0.
        EXPECT_EQ(runner::EnumNames(track->Level)[static_cast<int>(track->Level)].name, level);
        EXPECT_FALSE(track->MiddleRoadPool.empty());  // laid on the first frame
        EXPECT_EQ(runner::GameStore(engine).GetInt(runner::VALUE_CrystalsKey), 9);
        engine.FindObjectOfType<runner::MainCanvasScript>()->LoadNextLevel();
        // The next pass checks the new scene and its laid track straight away, so the load must
        // have run by then. After level2 the same frames bring the showcase.
        host.Frames(2);
    }
    EXPECT_EQ(engine.ActiveScene().name(), "showcase");
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(runner::GameStore(engine).GetInt(runner::VALUE_CrystalsKey), 0);
    // Every level and its templates loaded without a problem, and none of their components
    // complained (the vibration bridge's own lines say what it played).
    for (const auto& line : Events("log", start)) {
        const std::string text = line["text"];
        EXPECT_TRUE(line["level"] == "info" || text.starts_with("VORNIK_LOG ||| ")) << line.dump();
    }
    // One kept analytics object per level played, each initialising the one client again.
    EXPECT_EQ(engine.KeptScene().roots().size(), 5u);
    EXPECT_EQ(engine.Service<analytics::AnalyticsClient>().InitializeCalls(), 5);
}

// Where in a level Back is pressed.
enum class Moment { StartScreen, MidRun, Battle, GameOver, Won };

class ShowcaseRunnerBack : public ShowcaseRunner, public ::testing::WithParamInterface<Moment> {
  protected:
    template <class T>
    T& Only() {
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from a void
        // function and this one returns a reference.
        T* found = engine.FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Brings tutorial0, just loaded, to the given moment. Every moment but the start screen goes
    // through a press that starts the run, and is then forced by a direct call instead of being
    // played out.
    void Reach(Moment moment) {
        if (moment == Moment::StartScreen) {
            return;
        }
        ASSERT_EQ(
            host.Run(host::ParseInputScript("press 540 900\nframes 1\nrelease\nframes 1", "start")),
            0);
        ASSERT_EQ(runner::GameManagerScript::CurrentStatus(engine), runner::GameStatus::playing);
        switch (moment) {
            case Moment::MidRun:
                host.Frames(120);
                break;
            case Moment::Battle: {
                auto& runner = Only<runner::PlayerControllerScript>();
                // Handing the finish to the player directly spares running the whole track; the
                // frames after it let the player get into its finish state.
                runner.Finish(&Only<runner::FinishScript>());
                host.Frames(10);
                ASSERT_TRUE(runner.atFinish);
                break;
            }
            case Moment::GameOver:
                Only<runner::HammerControllerScript>().Die();
                host.Frames(2);
                break;
            case Moment::Won:
                runner::GameManagerScript::ChangeGameStatus(engine, runner::GameStatus::win);
                host.Frames(2);
                break;
            // Already returned above; listed so that the switch names every Moment.
            case Moment::StartScreen:
                break;
        }
    }
};

TEST_P(ShowcaseRunnerBack, LeavesTheLevelForTheShowcasesFirstPageAtOnceWithTheCrystalsKept) {
    Click("PlayRunner");
    host.Frames(1);
    ASSERT_EQ(engine.ActiveScene().name(), "tutorial0");
    runner::GameStore(engine).SetInt(runner::VALUE_CrystalsKey, 7);
    Reach(GetParam());
    // Taken after Reach, so it is the status of the moment itself that must outlast the press on
    // Back.
    const runner::GameStatus before = runner::GameManagerScript::CurrentStatus(engine);

    // The click's release, then the load it asked for.
    ASSERT_EQ(host.Run(host::ParseInputScript("click @Back\nframes 2", "back")), 0);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    ASSERT_EQ(engine.ActiveScene().name(), "showcase");
    EXPECT_EQ(Find<demos::HorizontalMultiView>("Pager")->currentView, 0);
    // Leaving by Back is not the wrap after the last level, which sets the count to 0.
    EXPECT_EQ(runner::GameStore(engine).GetInt(runner::VALUE_CrystalsKey), 7);
    // The start screen is the telling case: a press there starts the run, so one that got through
    // Back would turn the status to playing.
    EXPECT_EQ(runner::GameManagerScript::CurrentStatus(engine), before)
        << "the press on Back is no press of the run's";
}

// The names follow the order of Moment and are indexed by its value, so a new moment needs its
// name at the same place here and an entry in the Values list below. Gtest wants them unique, made
// of letters, digits and underscores.
std::string MomentName(const ::testing::TestParamInfo<Moment>& info) {
    static const char* const kNames[] = {"StartScreen", "MidRun", "Battle", "GameOver", "Won"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryState, ShowcaseRunnerBack,
                         ::testing::Values(Moment::StartScreen, Moment::MidRun, Moment::Battle,
                                           Moment::GameOver, Moment::Won),
                         MomentName);

TEST_F(ShowcaseRunner, EveryLevelShowsBackInTheTopLeftCornerOfItsSafeArea) {
    // A phone with a notch and a rounded bottom: 90 px lost at the top, 60 at the bottom.
    ui::DeviceScreen notched;
    // Left, bottom, width, height, with y growing upwards: the area starts at 60 and is 1770 high,
    // so its top is at 1830, which is 1920 - 90.
    notched.safeArea = {0, 60, 1080, 1920 - 150};
    ASSERT_TRUE(engine.Service<ui::Screen>().SetProfile(notched));
    host.Frames(1);  // the showcase fits itself to it
    Click("PlayRunner");
    host.Frames(2);
    for (const char* level : {"tutorial0", "tutorial1", "tutorial2", "level", "level2"}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(engine.ActiveScene().name(), level);
        const auto* back = Find<ui::RectTransform>("Back");
        ASSERT_NE(back, nullptr);
        const ui::Rect rect = back->WorldRect();
        EXPECT_GE(rect.x, 0);
        EXPECT_LT(rect.x, 100);
        // The top edge of Back must lie above 1730 and no higher than 1830: under the notch, yet
        // within 100 px of it.
        EXPECT_LE(rect.y + rect.height, 1920 - 90);
        EXPECT_GT(rect.y + rect.height, 1920 - 90 - 100);
        EXPECT_NE(Find<ui::Button>("Back"), nullptr);
        engine.FindObjectOfType<runner::MainCanvasScript>()->LoadNextLevel();
        host.Frames(2);
    }
}

TEST_F(ShowcaseRunner, TheBackKeyPressesBackWhereThereIsOneAndDoesNothingElsewhere) {
    EXPECT_FALSE(PressBack(engine)) << "the showcase has no Back";
    // Long enough for a load to show if the key had asked for one.
    host.Frames(2);
    EXPECT_EQ(engine.ActiveScene().name(), "showcase");
    Click("PlayRunner");
    host.Frames(1);
    ASSERT_EQ(engine.ActiveScene().name(), "tutorial0");
    EXPECT_TRUE(PressBack(engine));
    host.Frames(1);
    EXPECT_EQ(engine.ActiveScene().name(), "showcase");
}

// A plain TEST, since the fixture always starts from the showcase scene; the assets folder is
// therefore set and reset by hand.
TEST(ShowcaseBuildList, ALevelGivenAsTheSceneStartsThereWithTheShowcaseFirst) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    DataFolder data;
    log::Capture quiet;
    engine::Engine engine;
    PrepareEngine(engine, "scenes/level.json");
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.SceneCount(), 6);
    EXPECT_EQ(engine.ActiveScene().name(), "level");
    // The showcase is 0 and the three tutorials 1 to 3, so level is 4 and level2, the last of the
    // six, is 5.
    EXPECT_EQ(engine.ActiveSceneIndex(), 4);
    scene_data::SetAssetsFolder(std::nullopt);
}

}  // namespace
}  // namespace vornik::showcase::testing
