// What Engine::Tick costs over a bare loop of virtual calls, for 10 000 components that each do
// a little work in Update. The "ratio" counter of the Tick benchmark is its time per frame over
// the bare loop's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/engine/engine.h"

namespace vornik::engine {
namespace {

constexpr int kComponents = 10000;

class Counter : public Component {
  public:
    std::uint64_t count = 0;
    void Tock() { Update(); }

  protected:
    void Update() override { ++count; }
};

struct Scene10k {
    Engine engine;
    std::vector<Counter*> counters;

    Scene10k() {
        // A hundred roots of a hundred children: hierarchy order has some depth to walk.
        for (int root = 0; root < kComponents / 100; ++root) {
            SceneObject& parent = engine.CreateObject("root");
            for (int child = 0; child < 100; ++child) {
                counters.push_back(&engine.CreateObject("child", &parent).AddComponent<Counter>());
            }
        }
        engine.Tick(1.0f / 60);  // Start, and the order built once
    }
};

// Seconds per frame of a bare loop, measured once for the ratio.
double BareLoopSeconds(std::vector<Counter*>& counters) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 200;
    const auto start = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (Counter* counter : counters) {
            counter->Tock();
        }
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

void BM_BareVirtualLoop(benchmark::State& state) {
    Scene10k scene;
    for (auto _ : state) {
        for (Counter* counter : scene.counters) {
            counter->Tock();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BareVirtualLoop);

void BM_EngineTick(benchmark::State& state) {
    Scene10k scene;
    const double bare = BareLoopSeconds(scene.counters);
    using Clock = std::chrono::steady_clock;
    double ticking = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // No fixed step at this dt: Update dispatch and the frame's fixed costs only.
        scene.engine.Tick(0.001f);
        ticking += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    state.counters["ratio"] = ticking / static_cast<double>(state.iterations()) / bare;
}
BENCHMARK(BM_EngineTick);

}  // namespace
}  // namespace vornik::engine

BENCHMARK_MAIN();
