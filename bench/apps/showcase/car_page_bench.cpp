// The physics of a fixed step of the showcase's car page (the 2D world's step and the delivery of
// its contacts, timed between hooks on either side of them inside real frames), with 1, 10 and
// 100 cars on the one terrain, every car accelerating. Counters:
//     step_ms         milliseconds a step of this page takes
//     frame_fraction  that step over a 16.7 ms frame
//     vs_one_car      that step over the step of the page with its one car, both stepped in
//                     alternation in the same run

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "apps/showcase/sample_components.h"
#include "demos/interaction/car_controller.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"

namespace vornik::showcase {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kStep = 0.02f;  // one fixed step a frame

engine::SceneObject* Named(engine::SceneObject& object, const std::string& name) {
    if (object.name == name) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (engine::SceneObject* found = Named(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The showcase scene turned to its car page, with `cars` cars on the terrain.
class CarPage {
  public:
    explicit CarPage(int cars) {
        RegisterShowcaseComponents(scene_data::Registry(_engine));
        _engine.AddHook(engine::Hook::FixedStep, "timed from",
                        [this](engine::Engine&) { _from = Clock::now(); });
        _engine.Service<physics2d::PhysicsWorld2D>();  // its hooks between the two
        _engine.AddHook(engine::Hook::AfterFixedStep, "timed to", [this](engine::Engine&) {
            _seconds += std::chrono::duration<double>(Clock::now() - _from).count();
        });
        _engine.SetBuildList({scene_data::SceneFile("scenes/showcase.json")});
        _engine.LoadScene(0);
        _host.Frames(1);
        engine::SceneObject* pager = Find("Pager");
        pager->GetComponent<demos::HorizontalMultiView>()->ChangeView(5);
        engine::SceneObject* car = Find("Car");
        engine::SceneObject* world = Find("CarWorld");
        // Rows of twenty, three units apart, above the highest ground; upper rows fall on lower.
        for (int i = 1; i < cars; ++i) {
            engine::SceneObject& copy = _engine.Instantiate(*car, world);
            copy.transform().localPosition = {-8.0f + static_cast<float>(i % 20) * 3.0f,
                                              4.0f + static_cast<float>(i / 20) * 2.5f, 0.0f};
        }
        for (auto* controller : _engine.FindObjectsOfType<demos::CarController>()) {
            controller->SetIsAccelerating(true);
        }
        for (int i = 0; i < 100; ++i) {  // two seconds to land and settle
            Step();
        }
    }

    // One frame with one fixed step; the seconds its physics took.
    double Step() {
        _seconds = 0;
        _engine.Tick(kStep);
        return _seconds;
    }

  private:
    engine::SceneObject* Find(const std::string& name) {
        for (const auto& root : _engine.ActiveScene().roots()) {
            if (engine::SceneObject* found = Named(*root, name)) {
                return found;
            }
        }
        return nullptr;
    }

    log::Logger _quiet;
    log::ScopedLogger _scope{_quiet};
    engine::Engine _engine;
    host::HeadlessHost _host{_engine, host::HeadlessOptions{kStep, {}}};
    Clock::time_point _from;
    double _seconds = 0;
};

void BM_CarPageFixedStep(benchmark::State& state) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    const int cars = static_cast<int>(state.range(0));
    CarPage one(1);
    CarPage many(cars);
    double oneSeconds = 0, manySeconds = 0;
    for (auto _ : state) {
        oneSeconds += one.Step();
        const double seconds = many.Step();
        manySeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["step_ms"] = manySeconds / steps * 1000;
    state.counters["frame_fraction"] = manySeconds / steps / kFrameSeconds;
    state.counters["vs_one_car"] = manySeconds / oneSeconds;
    scene_data::SetAssetsFolder(std::nullopt);
}
BENCHMARK(BM_CarPageFixedStep)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(1500);

}  // namespace
}  // namespace vornik::showcase
BENCHMARK_MAIN();
