// The writer must stay linear in the buffer: a 30 s continuous event sampled every 5 ms is 6000
// samples, the longest pattern the format accepts as one event.

#include <benchmark/benchmark.h>

#include <vector>

#include "playback/ios/check_ahap.h"
#include "playback/ios/ios_utilities.h"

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

}  // namespace

BENCHMARK_MAIN();
