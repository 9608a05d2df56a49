// What the players cost. Loading: a one-second material through the reader against the same
// renderer queries made directly (counter "ratio", layer over bare): on our real renderer the
// bare side calls the library's entry points found with dlsym, with the material text made once;
// on the cheap renderer it calls that renderer. Playing: a vibration through the bridge to a
// simulated phone, against the bridge's own call with the same pattern ("ratio"), with the
// player's heap allocations per play. A texture call inside a running stretch, with heap
// allocations and bridge calls per call as counters (both must stay 0). A finger sweep over a
// 2-unit texture at 60 calls a second, per call, against the stretch scan alone.

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/haptic_renderer/scoped_renderer_backend.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/mobile_haptics_texture.h"
#include "playback/mobile_haptics_vibration.h"
#include "tests/fixtures/counting_new.h"

namespace vornik::playback {
namespace {

using haptic_renderer::BraskWrapper;
using haptic_renderer::TextAssetRef;
using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// A renderer whose answers cost next to nothing, so the layer's own work shows: one second of
// vibration, a texture of `textureLength` with ridges every 0.1 (zero over the last 0.02).
class CheapRenderer : public haptic_renderer::RendererBackend {
  public:
    explicit CheapRenderer(float textureLength) : _textureLength(textureLength) {}
    int AddHM(const char*) override { return 1; }
    float GetVibrationLength(int) override { return 1.0f; }
    float GetTextureLength(int) override { return _textureLength; }
    float GetVibrationAmp(int, float t) override {
        ++queries;
        return t;
    }
    float GetTextureAmp(int, float x) override {
        ++queries;
        return std::fmod(x, 0.1f) < 0.08f ? 0.6f : 0.0f;
    }
    float GetStiffnessAmp(int, float) override { return 0.0f; }
    std::size_t queries = 0;

  private:
    float _textureLength;
};

// Lets the benchmark load one material at a time and forget it again.
class LoadingPlayer : public MobileHapticsVibration {
  public:
    bool Load(const TextAssetRef& material) { return AddMaterial(material); }
    void Forget() { _loadedMaterials.clear(); }
};

// The renderer entry points the reader uses, called without the wrapper.
struct EntryPoints {
    int (*addHM)(const char*) = nullptr;
    float (*getVibrationLength)(int) = nullptr;
    float (*getTextureLength)(int) = nullptr;
    float (*getVibrationAmp)(int, float) = nullptr;
    float (*getTextureAmp)(int, float) = nullptr;

    // The library the wrapper has loaded, opened again (the same copy) and its symbols looked
    // up; false when one is missing.
    bool Load() {
        const std::string path = BraskWrapper::LibraryPath();
        handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) {
            return false;
        }
        addHM = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "AddHM"));
        getVibrationLength = reinterpret_cast<float (*)(int)>(dlsym(handle, "GetVibrationLength"));
        getTextureLength = reinterpret_cast<float (*)(int)>(dlsym(handle, "GetTextureLength"));
        getVibrationAmp = reinterpret_cast<float (*)(int, float)>(dlsym(handle, "GetVibrationAmp"));
        getTextureAmp = reinterpret_cast<float (*)(int, float)>(dlsym(handle, "GetTextureAmp"));
        return addHM && getVibrationLength && getTextureLength && getVibrationAmp && getTextureAmp;
    }
    ~EntryPoints() {
        if (handle != nullptr) {
            dlclose(handle);
        }
    }
    void* handle = nullptr;
};

// The same queries the reader makes, with nothing kept: AddHM, both lengths, Nv + 1 vibration
// and Nt + 1 texture amplitudes. `Renderer` answers like RendererBackend.
template <typename Renderer>
float BareQueries(Renderer& renderer, const char* material) {
    const int id = renderer.AddHM(material);
    const float vibration = renderer.GetVibrationLength(id);
    const float texture = renderer.GetTextureLength(id);
    float sum = 0;
    const int nv = static_cast<int>(std::nearbyint(vibration / 0.005f));
    for (int s = 0; s <= nv; ++s) {
        sum += renderer.GetVibrationAmp(id, static_cast<float>(std::max(s - 1, 0)) * 0.005f);
    }
    const int nt = static_cast<int>(std::nearbyint(texture / 0.005f));
    for (int s = 0; s <= nt; ++s) {
        sum += renderer.GetTextureAmp(id, static_cast<float>(std::max(s - 1, 0)) * 0.005f);
    }
    return sum;
}

// EntryPoints with RendererBackend's names.
struct DirectCalls {
    const EntryPoints& entry;
    int AddHM(const char* material) { return entry.addHM(material); }
    float GetVibrationLength(int id) { return entry.getVibrationLength(id); }
    float GetTextureLength(int id) { return entry.getTextureLength(id); }
    float GetVibrationAmp(int id, float at) { return entry.getVibrationAmp(id, at); }
    float GetTextureAmp(int id, float at) { return entry.getTextureAmp(id, at); }
};

// A one-second vibration with a texture of length 1, for our real renderer.
TextAssetRef OneSecondMaterial() {
    return haptic_renderer::MakeTextAsset("one_second", R"({"name": "one second",
        "vibration": {"kind": "oscillator", "frequency": 25, "depth": 0.5,
                      "envelope": {"kind": "keyframes", "keys": [[0, 0.2], [0.5, 1], [1, 0.3]]}},
        "texture": {"kind": "grating", "length": 1, "period": 0.1, "duty": 0.8}})");
}

struct Quiet {
    log::Logger silent;
    log::ScopedLogger scope{silent};
    java::ScopedJavaRuntime notOnAndroid{nullptr};
};

// Layer over bare, timed in alternation in one run so both see the same machine state.
void LoadRatio(benchmark::State& state, bool realRenderer) {
    const Quiet quiet;
    CheapRenderer cheap(1.0f);
    std::optional<haptic_renderer::ScopedRendererBackend> fake;
    if (!realRenderer) {
        fake.emplace(cheap);
    } else if (!BraskWrapper::IsAvailable()) {
        state.SkipWithError("the Brask2 library cannot be loaded");
        return;
    }
    const TextAssetRef material = OneSecondMaterial();
    const std::string text(material->bytes.begin(), material->bytes.end());
    EntryPoints entry;
    if (realRenderer && !entry.Load()) {
        state.SkipWithError("the Brask2 library's entry points cannot be found");
        return;
    }
    DirectCalls direct{entry};
    engine::Engine engine;
    auto& player = engine.CreateObject("Loader").AddComponent<LoadingPlayer>();
    using Clock = std::chrono::steady_clock;
    Clock::duration layer{}, bare{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(player.Load(material));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(realRenderer ? BareQueries(direct, text.c_str())
                                              : BareQueries(cheap, text.c_str()));
        const auto end = Clock::now();
        layer += middle - start;
        bare += end - middle;
        state.PauseTiming();
        player.Forget();
        if (realRenderer) {
            BraskWrapper::Reset();
        }
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = std::chrono::duration<double, std::micro>(layer).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
    state.counters["ratio"] =
        static_cast<double>(layer.count()) / static_cast<double>(bare.count());
}
BENCHMARK_CAPTURE(LoadRatio, cheap_renderer, false);
BENCHMARK_CAPTURE(LoadRatio, brask2, true);

// A play that reaches the phone: the player's lookup and the bridge's call to a simulated
// vibrator, against the bridge's call with the same pattern alone, in alternation.
void PlayVibration(benchmark::State& state) {
    Bridge::Disconnect();
    Bridge::LogLevel = Bridge::logLevel::Disabled;
    log::Logger silent;
    log::ScopedLogger scope{silent};
    CheapRenderer cheap(0.0f);
    const haptic_renderer::ScopedRendererBackend fake(cheap);
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    const java::ScopedJavaRuntime installed(&device);
    engine::Engine engine;
    auto& player = engine.CreateObject("Buttons").AddComponent<MobileHapticsVibration>(
        std::vector<TextAssetRef>{haptic_renderer::MakeTextAsset("a", "a")});
    AMobileHapticsReader::MaterialInfos infos;
    player.GetMaterialInfos(0, infos);
    const std::vector<std::int64_t> timings = *infos.timePattern;
    std::vector<std::int32_t> amplitudes = *infos.pattern;
    player.PlayVibration(0);  // the bridge connects to the vibrator
    device.ClearCalls();
    using Clock = std::chrono::steady_clock;
    Clock::duration playing{}, bridge{};
    std::size_t playAllocations = 0;
    std::size_t bridgeAllocations = 0;
    std::size_t vibratorCalls = 0;
    for (auto _ : state) {
        const std::size_t before = vornik::testing::heapAllocations;
        const auto start = Clock::now();
        player.PlayVibration(0);
        const auto middle = Clock::now();
        const std::size_t between = vornik::testing::heapAllocations;
        Bridge::Vibrate(std::span<const std::int64_t>(timings), std::span<std::int32_t>(amplitudes),
                        -1, false);
        const auto end = Clock::now();
        playAllocations += between - before;
        bridgeAllocations += vornik::testing::heapAllocations - between;
        playing += middle - start;
        bridge += end - middle;
        if (device.Calls().size() > 4096) {
            state.PauseTiming();
            vibratorCalls += device.Calls().size();
            device.ClearCalls();
            state.ResumeTiming();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["play_us"] = std::chrono::duration<double, std::micro>(playing).count() / n;
    state.counters["bridge_us"] = std::chrono::duration<double, std::micro>(bridge).count() / n;
    state.counters["ratio"] =
        static_cast<double>(playing.count()) / static_cast<double>(bridge.count());
    // The player's own share is what a play allocates beyond the bridge's call.
    state.counters["play_allocs_per_play"] = static_cast<double>(playAllocations) / n;
    state.counters["bridge_allocs_per_play"] = static_cast<double>(bridgeAllocations) / n;
    vibratorCalls += device.Calls().size();
    state.counters["vibrator_calls_per_play"] = static_cast<double>(vibratorCalls) / (2 * n);
    Bridge::Disconnect();
    Bridge::LogLevel = Bridge::logLevel::Warning;
}
BENCHMARK(PlayVibration);

// A texture of `length` units on a simulated phone (its calls counted), for the texture benches.
struct TextureRig {
    explicit TextureRig(float length) : cheap(length) {
        Bridge::Disconnect();
        Bridge::LogLevel = Bridge::logLevel::Disabled;
        player = &engine.CreateObject("Area").AddComponent<MobileHapticsTexture>(
            std::vector<TextAssetRef>{haptic_renderer::MakeTextAsset("ridges", "ridges")});
    }
    ~TextureRig() {
        Bridge::Disconnect();
        Bridge::LogLevel = Bridge::logLevel::Warning;
    }
    log::Logger silent;
    log::ScopedLogger scope{silent};
    CheapRenderer cheap;
    haptic_renderer::ScopedRendererBackend fake{cheap};
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    java::ScopedJavaRuntime installed{&device};
    engine::Engine engine;
    MobileHapticsTexture* player = nullptr;
};

void TextureInsideStretch(benchmark::State& state) {
    TextureRig rig(2.0f);
    rig.player->PlayTexture(0, 0.01f);  // enters the first ridge: one stretch sent
    const std::size_t calls = rig.device.Calls().size();
    const std::size_t before = vornik::testing::heapAllocations;
    for (auto _ : state) {
        rig.player->PlayTexture(0, 0.02f);  // the same place again: forwards, inside the stretch
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs_per_call"] =
        static_cast<double>(vornik::testing::heapAllocations - before) / n;
    state.counters["bridge_calls_per_call"] =
        static_cast<double>(rig.device.Calls().size() - calls) / n;
}
BENCHMARK(TextureInsideStretch);

// A finger crossing the 2-unit texture in two seconds, sampled 60 times a second: 120 calls, a
// stretch sent on each of the 20 ridges and a cancel on each gap. Off the phone, so only the
// player's work is timed.
constexpr int kSweepCalls = 120;

void TextureSweep(benchmark::State& state) {
    TextureRig rig(2.0f);
    const java::ScopedJavaRuntime notOnAndroid(nullptr);
    float direction = 1;
    for (auto _ : state) {
        for (int i = 0; i <= kSweepCalls; ++i) {
            const float f = static_cast<float>(i) / kSweepCalls;
            rig.player->PlayTexture01(0, direction > 0 ? f : 1 - f);
        }
        direction = -direction;
    }
    state.SetItemsProcessed(state.iterations() * (kSweepCalls + 1));
}
BENCHMARK(TextureSweep);

// The stretch scan of the same sweep alone: from each position, two entries at a time to the
// next zero ahead, over the texture the player holds.
void TextureSweepScanAlone(benchmark::State& state) {
    TextureRig rig(2.0f);
    AMobileHapticsReader::MaterialInfos infos;
    rig.player->GetMaterialInfos(0, infos);
    const std::vector<std::int32_t>& gp = *infos.globalPattern;
    const auto L = static_cast<std::int64_t>(gp.size());
    for (auto _ : state) {
        std::int64_t total = 0;
        for (int i = 0; i <= kSweepCalls; ++i) {
            const auto idx = static_cast<std::int64_t>(
                std::nearbyint(static_cast<float>(i) / kSweepCalls * static_cast<float>(L - 2)));
            std::int64_t end = idx;
            for (std::int64_t c = idx; c < L; c += 2) {
                if (c + 1 >= L || gp[c + 1] < 1) {
                    end = c;
                    break;
                }
            }
            total += end - idx;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * (kSweepCalls + 1));
}
BENCHMARK(TextureSweepScanAlone);

}  // namespace
}  // namespace vornik::playback

BENCHMARK_MAIN();
