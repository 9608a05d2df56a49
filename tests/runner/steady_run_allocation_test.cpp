// A frame of a level while the runner runs between pickups (physics stepping, the animator
// posing the body, the scenery, the camera following, the display) makes no heap allocation. Its
// own program, because it replaces the global operator new to count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/event_system.h"
#include "runner/player_controller_script.h"
#include "tests/fixtures/counting_new.h"

namespace vornik::runner::testing {
namespace {

// The data folder (a fresh one under the temporary folder, removed afterwards) and the assets
// folder, set before the engine is made and put back after it is gone.
struct Folders {
    explicit Folders(const std::string& name)
        : data(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    }
    ~Folders() {
        scene_data::SetAssetsFolder(std::nullopt);
        std::filesystem::remove_all(data);
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    std::filesystem::path data;
};

// `level` loaded in a headless host, quiet, two frames in and the finger pressed for one more:
// the runner has started.
struct StartedRun {
    explicit StartedRun(const std::string& dataName) : folders(dataName) {
        showcase::PrepareEngine(engine, "scenes/level.json");
        host.Frames(2);
        host.Press({540, 900});
        host.Frames(1);
    }

    Folders folders;
    log::Logger quiet;
    log::ScopedLogger scope{quiet};
    engine::Engine engine;
    host::HeadlessHost host{engine};
};

TEST(SteadyRun, RunningBetweenPickupsAllocatesNothing) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    StartedRun run("vornik-runner-steady");
    engine::Engine& engine = run.engine;
    host::HeadlessHost& host = run.host;
    host.Release();
    // The first gate of `level` stands at z = 50: from z = 5 to 45 nothing is touched but
    // the road.
    PlayerControllerScript* runner = engine.FindObjectOfType<PlayerControllerScript>();
    ASSERT_NE(runner, nullptr);
    while (runner->transform().position().z < 5.0f) {
        host.Frames(1);
    }
    // What the toolkit's pointer routing allocates is not the game's (the tile-matching
    // board's test leaves it out the same way): no control is pressed while running, so the
    // event system's object is put away.
    ui::EventSystem* events = engine.FindObjectOfType<ui::EventSystem>();
    ASSERT_NE(events, nullptr);
    events->object().SetActive(false);
    const std::size_t before = vornik::testing::heapAllocations;
    int frames = 0;
    while (runner->transform().position().z < 45.0f) {
        host.Frames(1);
        ++frames;
    }
    EXPECT_GT(frames, 150);
    EXPECT_EQ(vornik::testing::heapAllocations - before, 0u) << "over " << frames << " frames";
}

// With the finger held down the whole way, the toolkit routing it every frame, from the start
// through gates, hammer blocks and crystals: the frames in which the host recorded nothing (no
// trace line, no call reaching the simulated phone: a vibration's record allocates by design)
// allocate nothing, trigger enters and exits included.
TEST(SteadyRun, RunningWithTheFingerHeldThroughGatesAndPickupsAllocatesNothing) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    StartedRun run("vornik-runner-held");
    engine::Engine& engine = run.engine;
    host::HeadlessHost& host = run.host;
    PlayerControllerScript* runner = engine.FindObjectOfType<PlayerControllerScript>();
    ASSERT_NE(runner, nullptr);
    // The buffers grow to what the run needs on its first stretch, past the first gate.
    while (runner->transform().position().z < 60.0f) {
        host.Frames(1);
    }
    std::size_t allocations = 0;
    int frames = 0, left = 0;
    while (runner->transform().position().z < 200.0f && engine.time().time() < 60) {
        const std::size_t lines = host.trace().Lines().size();
        const std::size_t calls = host.device().Calls().size();
        const std::size_t before = vornik::testing::heapAllocations;
        host.Frames(1);
        const std::size_t made = vornik::testing::heapAllocations - before;
        if (host.trace().Lines().size() == lines && host.device().Calls().size() == calls) {
            allocations += made;
            ++frames;
        } else {
            ++left;
        }
    }
    EXPECT_GT(runner->transform().position().z, 200.0f) << "the runner stopped";
    EXPECT_GT(frames, 600);
    EXPECT_GT(left, 0) << "nothing was picked up on the way";
    EXPECT_EQ(allocations, 0u) << "over " << frames << " frames (" << left << " left out)";
}

}  // namespace
}  // namespace vornik::runner::testing
