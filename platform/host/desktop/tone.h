#pragma once

// The audio preview's sound: the vibrator's envelope heard as a low tone. A phone's linear
// resonant actuator buzzes near 170 Hz; its strength follows the amplitude the vibrator plays
// (0..255), so a designer hears the waveform's shape, the on/off path's hard steps and the legacy
// path's flat 200 ms buzz. Plain functions, so the synthesis is tested without an audio device.

#include <functional>
#include <span>

namespace vornik::desktop {

struct ToneSettings {
    int sampleRate = 48000;
    double frequency = 170;  // Hz
    float volume = 0.35f;    // peak, at amplitude 255
    // How fast the loudness follows a step of the envelope: short enough to keep 5 ms steps
    // apart, long enough not to click.
    double smoothingSeconds = 0.0015;
};

// The running state between blocks, so consecutive blocks join without a click.
struct ToneState {
    double phase = 0;  // cycles, 0..1
    float level = 0;   // the smoothed loudness, 0..1
};

// The vibrator's amplitude, 0..255, at a time in seconds.
using Envelope = std::function<int(double)>;

// Fills samples (mono, -1..1) for the times startTime, startTime + 1/rate, ... The envelope is
// read once a millisecond (the vibrator's own resolution).
void SynthesizeTone(std::span<float> samples, double startTime, const Envelope& envelope,
                    const ToneSettings& settings, ToneState& state);

}  // namespace vornik::desktop
