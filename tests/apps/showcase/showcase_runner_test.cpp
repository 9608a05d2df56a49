// The runner's levels from the showcase: the control that starts them, the levels in build
// order with their tracks laid, and the wrap after the last level back to the showcase.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/analytics/analytics_client.h"
#include "runner/game_store.h"
#include "runner/main_canvas_script.h"
#include "runner/moving_objects_script.h"
#include "tests/apps/showcase/showcase_fixture.h"

namespace vornik::showcase::testing {
namespace {

// The crystal count is written at the wrap: keep it in a folder of this test's own.
class DataFolder {
  public:
    DataFolder()
        : path(std::filesystem::temp_directory_path() /
               ("vornik-showcase-runner-" + std::to_string(::getpid()))) {
        ::setenv("VORNIK_DATA_DIR", path.c_str(), 1);
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

class ShowcaseRunner : public ShowcaseFixture {
  protected:
    DataFolder data;  // made after the fixture's engine, but before anything opens the store
};

TEST_F(ShowcaseRunner, PlayTheRunnerStartsTheFirstTutorialAndTheLastLevelWrapsToTheShowcase) {
    Click("PlayRunner");
    host.Frames(1);
    EXPECT_EQ(engine.ActiveScene().name(), "tutorial0");

    runner::GameStore(engine).SetInt(runner::VALUE_CrystalsKey, 9);
    const std::size_t start = TraceSize();
    for (const char* level : {"tutorial0", "tutorial1", "tutorial2", "level", "level2"}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(engine.ActiveScene().name(), level);
        auto* track = engine.FindObjectOfType<runner::MovingObjectsScript>();
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(runner::EnumNames(track->Level)[static_cast<int>(track->Level)].name, level);
        EXPECT_FALSE(track->MiddleRoadPool.empty());  // laid on the first frame
        EXPECT_EQ(runner::GameStore(engine).GetInt(runner::VALUE_CrystalsKey), 9);
        engine.FindObjectOfType<runner::MainCanvasScript>()->LoadNextLevel();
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

TEST(ShowcaseBuildList, ALevelGivenAsTheSceneStartsThereWithTheShowcaseFirst) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    DataFolder data;
    log::Capture quiet;
    engine::Engine engine;
    PrepareEngine(engine, "scenes/level.json");
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.SceneCount(), 6);
    EXPECT_EQ(engine.ActiveScene().name(), "level");
    EXPECT_EQ(engine.ActiveSceneIndex(), 4);
    scene_data::SetAssetsFolder(std::nullopt);
}

}  // namespace
}  // namespace vornik::showcase::testing
