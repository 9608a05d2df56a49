#pragma once

// Any pattern file played on Android: the pattern rendered into the waveform our players hand
// the vibrator, one amplitude (0..255) per 5 ms step. The rules (docs/core-haptics.md):
//   - each step takes the pattern at its start time, k × 5 ms;
//   - a continuous haptic event plays its HapticIntensity (default 1) from its Time for its
//     EventDuration, shaped by AttackTime (a rise from 0 over that many seconds), ReleaseTime (a
//     fall to 0 over the last that many seconds) and, when Sustained is 0, DecayTime (a fall to
//     0 over that many seconds after the attack);
//   - a transient plays its HapticIntensity for VALUE_TransientSeconds;
//   - HapticIntensityControl, from Parameter entries (a value from its Time on) and curves
//     (straight lines between control points, the first and last values held before and after),
//     multiplies the intensity; the entry that started last governs, 1 before any;
//   - overlapping events: the strongest is felt;
//   - amplitude = intensity × 255, rounded;
//   - what a vibrator cannot play (audio events, sharpness, the envelope controls) is left out
//     with a note.
// Times within VALUE_TimeTolerance of a step count as on it, so a step on a control point gets
// the point's value even after the point's time went through a file's seven digits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "playback/ios/loaded_pattern.h"
#include "playback/ios/problem.h"

namespace vornik::playback::ios {

struct RenderedPattern {
    // The players' step (AMobileHapticsReader::PATTERN_STEP), seconds.
    static constexpr double VALUE_StepSeconds = 0.005;
    static constexpr double VALUE_TransientSeconds = 0.01;
    static constexpr double VALUE_TimeTolerance = 0.0005;
    // A rendering longer than this is refused: ten minutes of steps.
    static constexpr double VALUE_MaxSeconds = 600.0;

    // The checker's problems; nothing is rendered when one of them is an error.
    std::vector<Problem> problems;
    // What was left out, one line each ("2 audio events not played: ...").
    std::vector<std::string> notes;
    // One amplitude per step, 0..255.
    std::vector<std::int32_t> amplitudes;

    // The arrays a vibration player hands the bridge: per step a timing of 0 then 5 ms, and the
    // step's amplitude twice.
    std::vector<std::int64_t> Timings() const;
    std::vector<std::int32_t> Waveform() const;
};

// Checks the text (CheckAhap) and renders the pattern when it has no error.
RenderedPattern RenderAhap(std::string_view text);

// The rendering of a loaded pattern; `notes` and `amplitudes` of the result are filled, and an
// error in `problems` when the pattern lasts longer than VALUE_MaxSeconds.
RenderedPattern RenderPattern(const LoadedPattern& pattern);

}  // namespace vornik::playback::ios
