// The `level` scene's first frame, in which the whole track is laid at once and the physics world
// takes its first step over it, the same frame without that step (the layout alone), and a steady
// frame after it with one physics step, for the track as the scene lays it and made 2, 4 and 8
// times longer (the layout laid again after itself within the same first frame). Each is
// reported as a fraction of a 16.7 ms frame on one core ("of_frame") and per root object of the
// scene ("per_object", seconds): a flat per_object across the lengths means linear growth.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "apps/showcase/sample_components.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "runner/game_manager_script.h"
#include "runner/moving_objects_script.h"

namespace {

using namespace vornik;

constexpr double kFrameBudget = 1.0 / 60.0;  // seconds
constexpr float kStep = 0.02f;               // one fixed step per frame

// Lays the layout again after the scene's own, `times` more, in the same first frame (it starts
// after the track's own Start, in enabling order).
class LongerTrack : public engine::Component {
  public:
    int times = 0;

  protected:
    void Start() override {
        auto* track = GetComponent<runner::MovingObjectsScript>();
        for (int i = 0; i < times; ++i) {
            track->SpawnRoad(0);
        }
    }
};

std::string LevelText() {
    std::ifstream file(std::string(VORNIK_SOURCE_DIR) + "/assets/scenes/level.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Level {
    explicit Level(int length) {
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        showcase::RegisterShowcaseComponents(scene_data::Registry(engine));
        static const std::string text = LevelText();
        scene_data::LoadResult loaded = scene_data::LoadSceneText(engine, text, "level.json");
        if (!loaded.ok()) {
            throw std::runtime_error(loaded.ErrorTexts().front());
        }
        loaded.Object("track")->AddComponent<LongerTrack>().times = length - 1;
    }
    std::size_t Objects() { return engine.ActiveScene().roots().size(); }

    log::Capture quiet;
    engine::Engine engine;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// "of_frame": the mean frame as a fraction of the 16.7 ms budget (a plain ratio);
// "per_object": the mean frame divided by the scene's root objects, in seconds.
void Report(benchmark::State& state, double fractions, double objects) {
    state.counters["of_frame"] = benchmark::Counter(fractions, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = objects;
    state.counters["per_object"] =
        benchmark::Counter(fractions * kFrameBudget / objects, benchmark::Counter::kAvgIterations);
}

// The first frame: the track laid, then (with `dt` of one fixed step) the first physics step
// over everything laid; with a shorter `dt` there is no step, which shows what the layout alone
// costs.
void FirstFrame(benchmark::State& state, float dt) {
    const int length = static_cast<int>(state.range(0));
    double fractions = 0;
    double objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(length);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        level->engine.Tick(dt);
        fractions += Seconds(start) / kFrameBudget;
        state.PauseTiming();
        objects = static_cast<double>(level->Objects());
        level.reset();
        state.ResumeTiming();
    }
    Report(state, fractions, objects);
}

// "per_object_to_1x": this length's per-object first frame against the scene's own length
// (run first), so growth that is not linear shows as one number.
void BM_LevelFirstFrame(benchmark::State& state) {
    static double atOne = 0;
    FirstFrame(state, kStep);
    // The counter holds the sum over the iterations until it is reported.
    const double perObject =
        state.counters["per_object"].value / static_cast<double>(state.iterations());
    if (state.range(0) == 1) {
        atOne = perObject;
    }
    if (atOne > 0) {
        state.counters["per_object_to_1x"] = perObject / atOne;
    }
}

void BM_LevelLayoutOnly(benchmark::State& state) {
    FirstFrame(state, kStep / 4);
}

void BM_LevelSteadyFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    runner::GameManagerScript::ChangeGameStatus(level.engine, runner::GameStatus::playing);
    for (int i = 0; i < 10; ++i) {
        level.engine.Tick(kStep);
    }
    double fractions = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        level.engine.Tick(kStep);
        fractions += Seconds(start) / kFrameBudget;
    }
    Report(state, fractions, static_cast<double>(level.Objects()));
}

BENCHMARK(BM_LevelFirstFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLayoutOnly)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSteadyFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
