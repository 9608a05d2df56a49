#include "platform/host/desktop/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornik::desktop {
namespace {

// The largest value of 0.8 sin x + 0.2 sin 2x (at cos x = (√3 − 1) / 2), so the tone's peak is
// the volume asked for.
const double kWavePeak = [] {
    const double c = (std::sqrt(3.0) - 1) / 2;
    const double s = std::sqrt(1 - c * c);
    return 0.8 * s + 0.2 * 2 * s * c;
}();

}  // namespace

void SynthesizeTone(std::span<float> samples, double startTime, const Envelope& envelope,
                    const ToneSettings& settings, ToneState& state) {
    const double rate = settings.sampleRate > 0 ? settings.sampleRate : 48000;
    const double step = settings.frequency / rate;
    const float follow =
        settings.smoothingSeconds > 0
            ? static_cast<float>(1.0 - std::exp(-1.0 / (settings.smoothingSeconds * rate)))
            : 1.0f;
    double readAt = -1;  // millisecond of the last envelope read
    float target = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double time = startTime + static_cast<double>(i) / rate;
        const double millisecond = std::floor(time * 1000.0);
        if (millisecond != readAt) {
            readAt = millisecond;
            const int amplitude = envelope ? envelope(millisecond / 1000.0) : 0;
            target = static_cast<float>(std::clamp(amplitude, 0, 255)) / 255.0f;
        }
        state.level += (target - state.level) * follow;
        // A little second harmonic: a pure sine this low is barely audible on laptop speakers.
        const double angle = 2 * std::numbers::pi * state.phase;
        const double wave = (0.8 * std::sin(angle) + 0.2 * std::sin(2 * angle)) / kWavePeak;
        samples[i] = static_cast<float>(wave) * state.level * settings.volume;
        state.phase += step;
        state.phase -= std::floor(state.phase);
    }
}

}  // namespace vornik::desktop
