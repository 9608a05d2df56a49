// What pulses cost on a phone without amplitude control. The bridge's Vibrate of a player's
// waveform with pulses, against the same call at the threshold, the rule pulses replace (the
// bridge's own code, in its library, reached through the same call: `objdump -d --no-show-raw-insn
// build/release/bin/playback_pulse_bench | grep -c 'call.*VibrationBridge7Vibrate'` counts both
// calls), timed in alternation in one run: counters pulse_us, threshold_us and their ratio. The
// waveforms are 5 ms steps of a swell and a decay, as heartbeat and explosion are, 0.4 s long, and
// a two-second texture run; the work grows with the length (pulse_us_per_s).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/vibration_bridge.h"

namespace {

using Vornik::HapticProviders::GenericAndroidDevice::VibrationBridge;

struct Waveform {
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
};

// `seconds` of 5 ms steps: a swell to full strength and back, then a decay, repeated.
Waveform Swells(double seconds) {
    Waveform w;
    const int steps = static_cast<int>(seconds / 0.005);
    for (int i = 0; i < steps; ++i) {
        const double t = (i % 80) / 80.0;  // a 0.4 s cycle
        const double level =
            t < 0.25 ? std::sin(t * 4 * std::numbers::pi) : 0.8 * std::exp(-6 * (t - 0.25));
        const auto amplitude = static_cast<std::int32_t>(std::lround(255 * std::abs(level)));
        w.timings.insert(w.timings.end(), {0, 5});
        w.amplitudes.insert(w.amplitudes.end(), {amplitude, amplitude});
    }
    return w;
}

void OnOffPulses(benchmark::State& state, double seconds) {
    const vornik::log::Capture quiet;  // the bridge's per-call lines are not the point
    vornik::java::SimulatedDevice phone({.apiLevel = 30, .amplitudeControl = false},
                                        [] { return 0.0; });
    VibrationBridge pulses(&phone), threshold(&phone);
    pulses.OnOffRendering = VibrationBridge::onOffRendering::Pulse;
    pulses.PulseMotor = {165, 165, 25};
    const Waveform w = Swells(seconds);
    std::vector<std::int32_t> amplitudes = w.amplitudes;
    using Clock = std::chrono::steady_clock;
    Clock::duration pulseTime{}, thresholdTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        pulses.Vibrate(w.timings, std::span<std::int32_t>(amplitudes), -1, false);
        const auto middle = Clock::now();
        threshold.Vibrate(w.timings, std::span<std::int32_t>(amplitudes), -1, false);
        const auto end = Clock::now();
        pulseTime += middle - start;
        thresholdTime += end - middle;
        state.PauseTiming();
        phone.ClearCalls();  // the record would grow with every call
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    const double pulseUs = std::chrono::duration<double, std::micro>(pulseTime).count() / n;
    state.counters["pulse_us"] = pulseUs;
    state.counters["threshold_us"] =
        std::chrono::duration<double, std::micro>(thresholdTime).count() / n;
    state.counters["ratio"] =
        static_cast<double>(pulseTime.count()) / static_cast<double>(thresholdTime.count());
    state.counters["pulse_us_per_s"] = pulseUs / seconds;
    pulses.Disconnect();
    threshold.Disconnect();
}
BENCHMARK_CAPTURE(OnOffPulses, material_400ms, 0.4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnOffPulses, texture_run_2s, 2.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
