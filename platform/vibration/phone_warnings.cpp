/*
 * Judges a waveform for one phone and words the result. With amplitude control the cleaned-up
 * levels go straight to CheckWaveform. Without it, the code first walks the bursts to find those
 * the threshold removes, then reduces the levels to 0 or 255 and has CheckWaveform judge what is
 * left, merging both sets by start time.
 */
#include "platform/vibration/phone_warnings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/java/android_members.h"

namespace vornik::vibration {
namespace {

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g ms", ms);
    return text;
}

// "the tap at 25 ms is not felt", "the taps at 25 and 60 ms are not felt", "5 taps (at 25, 60,
// 95 ms and 2 more) are not felt".
std::string LostTaps(const std::vector<double>& startsMs) {
    constexpr size_t kNamed = 3;
    // Joins the first count starts; " and " comes before the last one only when the whole list is
    // named. In the shortened form the caller adds its own "and 2 more".
    const auto at = [&](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", startsMs[i]);
            text += (i == 0 ? "" : i + 1 == count && count == startsMs.size() ? " and " : ", ");
            text += number;
        }
        return text + " ms";
    };
    if (startsMs.size() == 1) {
        return "the tap at " + Ms(startsMs[0]) + " is not felt";
    }
    if (startsMs.size() <= kNamed) {
        return "the taps at " + at(startsMs.size()) + " are not felt";
    }
    return std::to_string(startsMs.size()) + " taps (at " + at(kNamed) + " and " +
           std::to_string(startsMs.size() - kNamed) + " more) are not felt";
}

}  // namespace

std::vector<actuator::WaveformWarning> WarningsOnPhone(const java::DeviceProfile& device,
                                                       const actuator::ActuatorProfile& motor,
                                                       std::span<const std::int64_t> timingsMs,
                                                       std::span<const std::int32_t> amplitudes) {
    if (!device.vibratorPresent || device.apiLevel < java::android::kVibrationEffectApi) {
        return {};
    }
    // Cutting both arrays to the shorter length keeps every index below valid in each.
    const size_t count = std::min(timingsMs.size(), amplitudes.size());
    std::vector<std::int64_t> timings(timingsMs.begin(), timingsMs.begin() + count);
    std::vector<std::int32_t> levels(count);
    for (size_t i = 0; i < count; ++i) {
        const std::int32_t a = std::clamp(amplitudes[i], 0, 255);
        levels[i] = a <= kSilentAmplitude ? 0 : a;
    }
    if (device.amplitudeControl) {
        return actuator::CheckWaveform(motor, timings, levels, device.apiLevel);
    }

    // Without amplitude control: bursts (runs of non-zero steps between silences) that the
    // threshold turns off whole vanish.
    std::vector<actuator::WaveformWarning> warnings;
    // Example: timings 20, 30, 20 with levels 100, 0, 200 make two bursts, at 0 and 50 ms. The
    // first never exceeds 125, so 0 goes into lost; the second stays, so the result is PartlyLost
    // rather than Silent.
    std::vector<double> lost;
    bool anyFelt = false, anyLeft = false;
    double at = 0;
    for (size_t i = 0; i < count;) {
        // Silence and steps without length cannot start a burst, but silence still moves the
        // clock; a negative timing counts as 0 so that time never runs backwards.
        if (levels[i] == 0 || timings[i] <= 0) {
            at += static_cast<double>(std::max<std::int64_t>(0, timings[i]));
            ++i;
            continue;
        }
        const double start = at;
        bool left = false;
        size_t j = i;
        // A burst goes on over the players' 0 ms halves and ends at a silent step of some length.
        while (j < count && (levels[j] != 0 || timings[j] <= 0)) {
            if (timings[j] > 0) {
                // One step above the threshold saves the whole burst: levels 100 then 200 are not
                // reported as lost, although the first step is switched off.
                left |= levels[j] > kOnOffThreshold;
                at += static_cast<double>(timings[j]);
            }
            ++j;
        }
        anyFelt = true;
        anyLeft |= left;
        if (!left) {
            lost.push_back(start);
        }
        i = j;
    }
    // With every burst gone there is nothing left for the motor check, so this is the only
    // warning. A waveform with no bursts at all does not stop here, since anyFelt stays false.
    if (anyFelt && !anyLeft) {
        return {{actuator::WaveformWarningKind::Silent, 0, at,
                 "silent on a phone without amplitude control: every step is at or below " +
                     std::to_string(kOnOffThreshold)}};
    }
    if (!lost.empty()) {
        warnings.push_back({actuator::WaveformWarningKind::PartlyLost, lost.front(), 0,
                            "steps at or below " + std::to_string(kOnOffThreshold) +
                                " vanish on a phone without amplitude control: " + LostTaps(lost)});
    }
    // Must come after the burst walk, which needs the original levels to tell a weak step from a
    // silent one.
    for (std::int32_t& level : levels) {
        level = level > kOnOffThreshold ? 255 : 0;
    }
    for (auto& warning : actuator::CheckWaveform(motor, timings, levels, device.apiLevel)) {
        warnings.push_back(std::move(warning));
    }
    // Stable, so at equal start times the PartlyLost warning stays ahead of those from
    // CheckWaveform.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const actuator::WaveformWarning& a, const actuator::WaveformWarning& b) {
                         return a.atMs < b.atMs;
                     });
    return warnings;
}

}  // namespace vornik::vibration
