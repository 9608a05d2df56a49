/*
 * Turns a commanded waveform into warnings about what a phone's motor may not reproduce.
 * CheckWaveform has Levels merge the raw entries into stretches of differing amplitude, then scans
 * these for bursts shorter than the motor's rise time and for brief peaks or dips between unlike
 * neighbours. A last pass returns to the raw entries to count steps for older Android levels. The
 * passes share one list, sorted by start time before it is returned.
 */
#include "platform/actuator/waveform_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vornik::actuator {
namespace {

// A stretch of one amplitude, with zero-length entries (our patterns' 0 ms halves) merged away.
struct Level {
    double startMs;
    double lengthMs;
    std::int32_t amplitude;
};

// Neighbours in the result differ in amplitude and have a positive length. Timings 10, 0, 10 with
// amplitudes 255, 0, 255 give one 20 ms level at 255; kept, the middle zero would split that burst
// in two.
std::vector<Level> Levels(std::span<const std::int64_t> timingsMs,
                          std::span<const std::int32_t> amplitudes) {
    std::vector<Level> levels;
    double at = 0;
    const size_t count = std::min(timingsMs.size(), amplitudes.size());
    for (size_t i = 0; i < count; ++i) {
        const double length = static_cast<double>(std::max<std::int64_t>(0, timingsMs[i]));
        const std::int32_t amplitude = std::clamp(amplitudes[i], 0, 255);
        if (length > 0) {
            if (!levels.empty() && levels.back().amplitude == amplitude) {
                levels.back().lengthMs += length;
            } else {
                levels.push_back({at, length, amplitude});
            }
        }
        at += length;
    }
    return levels;
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g ms", ms);
    return text;
}

}  // namespace

std::vector<WaveformWarning> CheckWaveform(const ActuatorProfile& profile,
                                           std::span<const std::int64_t> timingsMs,
                                           std::span<const std::int32_t> amplitudes,
                                           std::int32_t apiLevel) {
    std::vector<WaveformWarning> warnings;
    const double rise = profile.riseTimeMs;
    const std::vector<Level> levels = Levels(timingsMs, amplitudes);

    // Bursts: runs of non-zero levels between silences (or the ends).
    for (size_t i = 0; i < levels.size();) {
        if (levels[i].amplitude == 0) {
            ++i;
            continue;
        }
        // A burst may span several levels: 20 ms at 100 followed by 15 ms at 200 counts as 35 ms,
        // and is reported once if the rise time is 50 ms.
        size_t j = i;
        double length = 0;
        while (j < levels.size() && levels[j].amplitude != 0) {
            length += levels[j].lengthMs;
            ++j;
        }
        if (length < rise) {
            const int reached =
                static_cast<int>(std::lround(ReachedFraction(length, rise) * 100.0));
            const std::string motor = profile.kind == MotorKind::EccentricMass
                                          ? "the motor spins up in " + Ms(rise)
                                          : "the motor's rise time is " + Ms(rise);
            warnings.push_back({WaveformWarningKind::ShortBurst, levels[i].startMs, length,
                                "a " + Ms(length) + " burst at " + Ms(levels[i].startMs) +
                                    " reaches only " + std::to_string(reached) +
                                    " % of the asked strength (" + motor + ")"});
        }
        i = j;
    }

    // Details: a level that stands above (or below) both neighbours by a quarter of the scale
    // but is held so briefly that the swing covers less than half of the way to it: with the
    // envelope's time constant tau = rise / ln 9, held for less than tau ln 2. A burst warning
    // already covers a lone level between silences.
    const double halfWay = rise / std::log(9.0) * std::log(2.0);
    // The first and last levels lack a neighbour on one side and are skipped. Writing i + 1 < size
    // also keeps an empty list from wrapping the unsigned size.
    for (size_t i = 1; i + 1 < levels.size(); ++i) {
        const Level& level = levels[i];
        const std::int32_t before = levels[i - 1].amplitude;
        const std::int32_t after = levels[i + 1].amplitude;
        // Both sides must clear the contrast: 200 between 100 and 120 is a peak, between 100 and
        // 150 it is not, and a rising staircase is neither peak nor notch.
        const bool peak = level.amplitude - before >= kFineStepContrast &&
                          level.amplitude - after >= kFineStepContrast;
        const bool notch = before - level.amplitude >= kFineStepContrast &&
                           after - level.amplitude >= kFineStepContrast;
        const bool lone = before == 0 && after == 0;
        // halfWay is about 0.315 of the rise time, roughly 15.8 ms for a 50 ms motor: there a 15
        // ms peak is reported and a 16 ms one is not.
        if ((peak || notch) && !lone && level.lengthMs < halfWay) {
            warnings.push_back(
                {WaveformWarningKind::FineSteps, level.startMs, level.lengthMs,
                 std::string("a ") + (peak ? "peak" : "dip") + " of " + Ms(level.lengthMs) +
                     " at " + Ms(level.startMs) + " is finer than the motor can follow (" +
                     (profile.kind == MotorKind::EccentricMass ? "spin-up " : "rise time ") +
                     Ms(rise) + "): less than half of it is felt"});
        }
    }

    // Counted from the raw entries, since merging hides steps: 50 entries of 2 ms at one amplitude
    // are a single level, yet reach both limits with 50 steps and 100 ms.
    const size_t entries = std::min(timingsMs.size(), amplitudes.size());
    double total = 0;
    size_t steps = 0;
    for (size_t i = 0; i < entries; ++i) {
        total += static_cast<double>(std::max<std::int64_t>(0, timingsMs[i]));
        steps += timingsMs[i] > 0 ? 1 : 0;
    }
    if (apiLevel <= kLastApiWithLongWaveformReports && steps >= kLongWaveformSteps &&
        total >= kLongWaveformMs) {
        warnings.push_back({WaveformWarningKind::LongWaveformOld, 0, total,
                            "a waveform of " + std::to_string(steps) + " steps lasting " +
                                Ms(total) +
                                ": long waveforms are reported to glitch or end early on some "
                                "Android 11 phones (API 30 and below)"});
    }
    // Stable, so warnings that start together keep the order they were found in: the long-waveform
    // one, placed at 0, follows a burst at 0.
    std::stable_sort(
        warnings.begin(), warnings.end(),
        [](const WaveformWarning& a, const WaveformWarning& b) { return a.atMs < b.atMs; });
    return warnings;
}

}  // namespace vornik::actuator
