// What unloading a scene costs per top-level object, for a small scene and one a hundred times
// larger, timed in alternation. The "ratio" counter is the large scene's time per object over the
// small one's: about 1 while unloading is linear in the roots, about 100 if it were quadratic.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/engine.h"

namespace vornik::engine {
namespace {

class Marker : public Component {};

// Seconds to load a scene of `roots` top-level objects and unload it again, the unload alone.
double UnloadSeconds(int roots) {
    Engine engine;
    engine.AddScene("many", [roots](Engine& e) {
        for (int i = 0; i < roots; ++i) {
            e.CreateObject("root").AddComponent<Marker>();
        }
    });
    engine.AddScene("empty", nullptr);
    engine.LoadScene(0);
    engine.Tick(0.01f);
    engine.LoadScene(1);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    engine.Tick(0.01f);  // phase 1 unloads the scene
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(engine.ActiveScene().roots().size());
    return seconds;
}

void BM_UnloadSceneOfManyRoots(benchmark::State& state) {
    constexpr int kSmall = 2000;
    constexpr int kLarge = 200000;
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += UnloadSeconds(kSmall);
        large += UnloadSeconds(kLarge);
    }
    state.counters["ratio"] = (large / kLarge) / (small / kSmall);
}
BENCHMARK(BM_UnloadSceneOfManyRoots)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vornik::engine
