// What a player pays to load a material through the wrapper and our renderer: AddHM of a
// one-second material, and the getters it then samples every 0.005.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/haptic_renderer/brask_wrapper.h"

namespace vornik::haptic_renderer {
namespace {

// One second of vibration with a texture of length 1: an envelope with a key every 5 ms times a
// 25 Hz wave, and a grating over noise.
TextAssetRef OneSecondMaterial() {
    std::string keys;
    for (int step = 0; step <= 200; ++step) {
        keys += (step ? ", [" : "[") + std::to_string(step * 0.005) + ", " +
                std::to_string(0.5 + 0.5 * ((step * 37) % 11) / 10.0) + "]";
    }
    return MakeTextAsset("one_second", R"({"name": "one second",
        "vibration": {"kind": "oscillator", "frequency": 25, "depth": 0.5,
                      "envelope": {"kind": "keyframes", "interpolation": "cubic", "keys": [)" +
                                           keys + R"(]}},
        "texture": {"kind": "layers", "mode": "product", "layers": [
            {"kind": "grating", "length": 1, "period": 0.1, "shape": "round"},
            {"kind": "noise", "length": 1, "grain": 0.01, "seed": 5, "min": 0.5}]},
        "stiffness": {"kind": "keyframes", "keys": [[0, 0], [0.5, 0.2], [1, 1]]}})");
}

// Includes a Reset per iteration, so the store does not grow without bound.
void AddOneSecondMaterial(benchmark::State& state) {
    const TextAssetRef material = OneSecondMaterial();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BraskWrapper::AddHM(material));
        BraskWrapper::Reset();
    }
    state.SetBytesProcessed(state.iterations() * material->bytes.size());
}
BENCHMARK(AddOneSecondMaterial);

template <float (*Amp)(std::int32_t, float)>
void Amplitude(benchmark::State& state) {
    BraskWrapper::Reset();
    const int id = BraskWrapper::AddHM(OneSecondMaterial());
    float position = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Amp(id, position));
        position = position >= 1.0f ? 0.0f : position + 0.005f;
    }
    BraskWrapper::Reset();
}
BENCHMARK(Amplitude<BraskWrapper::GetVibrationAmp>)->Name("GetVibrationAmp");
BENCHMARK(Amplitude<BraskWrapper::GetTextureAmp>)->Name("GetTextureAmp");
BENCHMARK(Amplitude<BraskWrapper::GetStiffnessAmp>)->Name("GetStiffnessAmp");

// The whole of what a player does at creation for this material: lengths and 2 x 201 samples.
void SampleLikeAPlayer(benchmark::State& state) {
    BraskWrapper::Reset();
    const int id = BraskWrapper::AddHM(OneSecondMaterial());
    for (auto _ : state) {
        const float vibration = BraskWrapper::GetVibrationLength(id);
        const float texture = BraskWrapper::GetTextureLength(id);
        float sum = 0.0f;
        for (int step = 0; step * 0.005f < vibration; ++step) {
            sum += BraskWrapper::GetVibrationAmp(id, step * 0.005f);
        }
        for (int step = 0; step * 0.005f < texture; ++step) {
            sum += BraskWrapper::GetTextureAmp(id, step * 0.005f);
        }
        benchmark::DoNotOptimize(sum);
    }
    BraskWrapper::Reset();
}
BENCHMARK(SampleLikeAPlayer);

}  // namespace
}  // namespace vornik::haptic_renderer

BENCHMARK_MAIN();
