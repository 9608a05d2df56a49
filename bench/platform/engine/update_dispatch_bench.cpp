// What the engine's Update dispatch costs over a bare loop of virtual calls on the same 10 000
// components, each of which does a little work in Update. Frames of 1/60 s, so the default
// fixed step (0.02 s) runs on five frames out of six, as in a game at 60 Hz. The engine's frame
// and the bare loop are timed in alternation in one run; "ratio" is engine over bare.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/platform/engine/bare_update_loop.h"
#include "platform/engine/engine.h"

namespace vornik::engine {
namespace {

constexpr int kComponents = 10000;

class Counter : public Component {
  public:
    std::uint64_t count = 0;

  protected:
    void Update() override { ++count; }
};

struct Scene10k {
    Engine engine;
    std::vector<Component*> counters;

    Scene10k() {
        // A hundred roots of a hundred children: hierarchy order has some depth to walk.
        for (int root = 0; root < kComponents / 100; ++root) {
            SceneObject& parent = engine.CreateObject("root");
            for (int child = 0; child < 100; ++child) {
                counters.push_back(&engine.CreateObject("child", &parent).AddComponent<Counter>());
            }
        }
        engine.Tick(1.0f / 60);  // Start, and the order built once
        engine.Tick(1.0f / 60);
    }
};

void BM_UpdateDispatch(benchmark::State& state) {
    Scene10k scene;
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, bare{};
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.engine.Tick(1.0f / 60);
        const auto middle = Clock::now();
        bench::UpdateEach(scene.counters);
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        engine += middle - start;
        bare += end - middle;
    }
    const auto n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kComponents);
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(engine).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["ratio"] =
        static_cast<double>(engine.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_UpdateDispatch);

}  // namespace
}  // namespace vornik::engine

BENCHMARK_MAIN();
