// A frame of the level `level` while the runner smashes its first enemy group: the group's
// figures released from kinematic and thrown by the explosion, physics stepping every ragdoll
// part, the animator, the camera and the display. Timed in alternation with frames of plain
// running earlier in the same run (nothing touched but the road), and reported as
//
//     smash_frame / steady_frame   the ratio of the two
//     smash_share_of_16_7ms        a smash frame as a fraction of a 60 Hz frame on one core
//
// Each iteration plays a fresh level (seeded, so the same track) up to the contact: the runner
// steers to the right lane, the one the first blades leave free, and the setup frames are not
// timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "runner/enemies_object_script.h"
#include "runner/player_controller_script.h"

namespace {

using namespace vornik;
using Clock = std::chrono::steady_clock;

constexpr int kTimedFrames = 60;           // one second of game time per side
constexpr double kFrameBudget = 1.0 / 60;  // seconds

struct Level {
    Level() {
        showcase::PrepareEngine(engine, "scenes/level.json");
        host.Frames(2);
        runner = engine.FindObjectOfType<runner::PlayerControllerScript>();
        host.Press({540, 900});
        host.Frames(1);
        host.Move({800, 900});  // all the way right: past the Range of 220 pixels
        host.Frames(1);
        host.Release();
    }
    void RunTo(float z) {
        while (runner->transform().position().z < z && engine.time().time() < 120) {
            host.Frames(1);
        }
    }
    double Time(int frames) {
        const auto start = Clock::now();
        host.Frames(frames);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    bool Smashing() const {
        const auto* group = engine.FindObjectOfType<runner::EnemiesObjectScript>();
        return group != nullptr && group->LightningEffect && group->LightningEffect->activeSelf();
    }

    log::Logger quiet;
    log::ScopedLogger scope{quiet};
    engine::Engine engine{{.randomSeed = 1}};
    host::HeadlessHost host{engine};
    runner::PlayerControllerScript* runner = nullptr;
};

void BM_LevelFrameWhileSmashing(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "vornik-runner-bench";
    ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    double steady = 0;
    double smash = 0;
    for (auto _ : state) {
        Level level;
        level.RunTo(5.0f);
        steady += level.Time(kTimedFrames);  // the first gate stands at z = 50
        level.RunTo(296.0f);                 // the first enemy group of `level`, at z = 300
        while (!level.Smashing() && level.engine.time().time() < 120) {
            level.host.Frames(1);
        }
        if (!level.Smashing()) {
            state.SkipWithError("the runner never smashed the group");
            break;
        }
        const double took = level.Time(kTimedFrames);
        smash += took;
        state.SetIterationTime(took / kTimedFrames);
    }
    const double frames = static_cast<double>(state.iterations()) * kTimedFrames;
    if (frames > 0 && steady > 0) {
        state.counters["smash_frame_ms"] = 1000 * smash / frames;
        state.counters["steady_frame_ms"] = 1000 * steady / frames;
        state.counters["smash_frame/steady_frame"] = smash / steady;
        state.counters["smash_share_of_16_7ms"] = smash / frames / kFrameBudget;
    }
    scene_data::SetAssetsFolder(std::nullopt);
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_LevelFrameWhileSmashing)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
