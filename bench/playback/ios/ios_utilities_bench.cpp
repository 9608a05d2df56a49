// The writer, the checker and the rendering must stay linear in their input: a 30 s continuous
// event sampled every 5 ms is 6000 samples, the longest pattern the format accepts as one event.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "playback/ios/check_ahap.h"
#include "playback/ios/ios_utilities.h"
#include "playback/ios/render_ahap.h"

namespace {

using vornik::playback::ios::iOSUtilities;

std::vector<float> Samples(int count) {
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<size_t>(i)] = static_cast<float>(i % 256) / 255.0F;
    }
    return samples;
}

void BM_BufferToAHAP(benchmark::State& state) {
    const auto samples = Samples(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(iOSUtilities::BufferToAHAP(samples, 0.5F, 30.0F, 0.005F));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BufferToAHAP)->RangeMultiplier(4)->Range(16, 6000)->Complexity(benchmark::oN);

void BM_CheckAhap(benchmark::State& state) {
    const auto text = *iOSUtilities::BufferToAHAP(Samples(6000), 0.5F, 30.0F, 0.005F);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vornik::playback::ios::CheckAhap(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckAhap);

// One object with N keys (each unknown, so each is reported): the reading and the checking must
// stay linear in them. The fitted complexity is printed as the ratio to O(N).
void BM_CheckAhapKeysOfOneObject(benchmark::State& state) {
    std::string text = R"({"Version": 1, "Pattern": [], "Metadata": {)";
    for (int64_t i = 0; i < state.range(0); ++i) {
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\": 0";
    }
    text += "}, ";
    for (int64_t i = 0; i < state.range(0); ++i) {
        text += "\"x" + std::to_string(i) + "\": 0, ";
    }
    text += R"("Last": 0})";
    for (auto _ : state) {
        benchmark::DoNotOptimize(vornik::playback::ios::CheckAhap(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckAhapKeysOfOneObject)
    ->RangeMultiplier(4)
    ->Range(1250, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Rendering the longest one-event pattern (30 s of 5 ms samples) back into steps.
void BM_RenderAhap(benchmark::State& state) {
    const auto text = *iOSUtilities::BufferToAHAP(Samples(6000), 0.5F, 30.0F, 0.005F);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vornik::playback::ios::RenderAhap(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RenderAhap);

}  // namespace

BENCHMARK_MAIN();
