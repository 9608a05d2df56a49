#pragma once

// What a real phone may make of a commanded waveform that the preview's exact steps hide. Each
// warning names where in the waveform it is, so the monitor, the report and the tool can say it
// the same way.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"

namespace vornik::actuator {

enum class WaveformWarningKind {
    ShortBurst,  // on for less than the motor's rise time: reaches only part of its strength
    FineSteps,   // a level held for less than the rise time between two unlike it: smoothed away
    LongWaveformOld,  // 50+ steps lasting 100+ ms: reported to glitch or end early on some
                      // Android 11 phones and below
    // The bridge's, on a phone without amplitude control (platform/vibration/phone_warnings.h):
    PartlyLost,  // some bursts are at or below the on/off threshold: they vanish
    Silent,      // every step is: nothing is felt at all
};

struct WaveformWarning {
    WaveformWarningKind kind;
    double atMs = 0;   // where it starts in the waveform
    double forMs = 0;  // how long what it names lasts
    std::string text;  // one line for people, naming the place and the reason
};

// Android 11 is API level 30; from 12 on the waveform player has no such reports.
inline constexpr std::int32_t kLastApiWithLongWaveformReports = 30;
// Steps are entries of non-zero length (our players' 0 ms halves are none).
inline constexpr size_t kLongWaveformSteps = 50;
inline constexpr double kLongWaveformMs = 100.0;
// How far (of 255) a held level must stand from both neighbours to count as a detail.
inline constexpr std::int32_t kFineStepContrast = 64;

// timings in milliseconds, amplitudes 0..255 (as played: an on/off waveform has 0 and 255).
// apiLevel names the phone; the old-Android warning is given only for API 30 and below (pass 0
// to ask as for any phone).
std::vector<WaveformWarning> CheckWaveform(const ActuatorProfile& profile,
                                           std::span<const std::int64_t> timingsMs,
                                           std::span<const std::int32_t> amplitudes,
                                           std::int32_t apiLevel);

}  // namespace vornik::actuator
