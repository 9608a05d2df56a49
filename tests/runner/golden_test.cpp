// Seeded headless runs of two levels as the showcase loads them (scene files, templates, the real
// renderer and materials, the simulated phone) pinned by their traces: every input, every status
// change, every log line and every vibrator call, line by line against golden/<run>.jsonl.
//
//     run            | scene     | script                 | ends
//     ---------------+-----------+------------------------+----------------------------------
//     tutorial0_win  | tutorial0 | golden/tutorial0_win   | the boss slides, the run is won
//     level_blade    | level     | golden/level_blade     | the runner dies on the first blades
//
// After a deliberate change of behaviour, regenerate the files and review their diff:
//     VORNIK_UPDATE_GOLDEN=1 runner_scene_test --gtest_filter=*Golden*

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "runner/game_manager_script.h"
#include "tests/fixtures/golden_trace.h"

namespace vornik::runner::testing {
namespace {

const std::string kGolden = std::string(VORNIK_SOURCE_DIR) + "/tests/runner/golden/";

struct GoldenRun {
    const char* name;
    const char* scene;
};

class RunnerGolden : public ::testing::TestWithParam<GoldenRun> {
  protected:
    RunnerGolden() {
        ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
        std::filesystem::remove_all(data);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    }
    ~RunnerGolden() override {
        scene_data::SetAssetsFolder(std::nullopt);
        std::filesystem::remove_all(data);
    }

    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("vornik-runner-golden-" + std::to_string(::getpid()));
    log::Logger quiet;  // the run's log lines go to the trace only
    log::ScopedLogger scope{quiet};
};

TEST_P(RunnerGolden, SeededRunMatchesItsTrace) {
    const GoldenRun run = GetParam();
    engine::Engine engine({.randomSeed = 20261224});
    host::HeadlessHost headless(engine);
    showcase::PrepareEngine(engine, std::string("scenes/") + run.scene + ".json");
    host::Trace& trace = headless.trace();
    GameManagerScript::OnChangeGameStatus(engine).Subscribe([&](GameStatus status) {
        trace.Write("status", {{"status", static_cast<int>(status)}});
    });

    const host::InputScript script = host::LoadInputScript(kGolden + run.name + ".script");
    ASSERT_TRUE(script.errors.empty());
    headless.Frames(1);
    EXPECT_EQ(headless.Run(script), 0);
    const std::string actual = trace.Text();

    vornik::testing::ExpectGoldenTrace(actual, kGolden + run.name + ".jsonl");
}

INSTANTIATE_TEST_SUITE_P(Levels, RunnerGolden,
                         ::testing::Values(GoldenRun{"tutorial0_win", "tutorial0"},
                                           GoldenRun{"level_blade", "level"}),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vornik::runner::testing
