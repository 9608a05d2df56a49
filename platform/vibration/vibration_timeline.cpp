/*
 * Turns device calls and vibrations into what a monitor can show. VibrationTimeline logs each call
 * with its path, LastVibration remembers the latest vibration and when a cancel cut it short, and
 * the PlayedSteps overloads lay a vibration out as steps in seconds from its start.
 * StepsAsWaveform converts such steps back to millisecond arrays.
 */
#include "platform/vibration/vibration_timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/java/android_members.h"
#include "platform/java/simulated_device_json.h"

namespace vornik::vibration {

void VibrationTimeline::Add(const java::DeviceCall& call) {
    TimelineCall entry;
    entry.time = call.time;
    entry.text = java::DeviceCallText(call);
    entry.path = PathOf(call);
    entry.threw = !call.thrown.empty();
    // Calls that start nothing, such as a cancel, are logged but leave the last path and its time
    // in place.
    if (entry.path != BridgePath::None) {
        _lastPath = entry.path;
        _lastPathTime = call.time;
        ++_vibrations;
    }
    _calls.push_back(std::move(entry));
    // Drops the oldest entries only; _vibrations is not reduced, so it can exceed the number of
    // calls kept.
    while (_calls.size() > kKeptCalls) {
        _calls.pop_front();
    }
}

void VibrationTimeline::Clear() {
    _calls.clear();
    _lastPath = BridgePath::None;
    _lastPathTime = 0;
    _vibrations = 0;
}

void LastVibration::Note(const java::DeviceCall& call,
                         const std::optional<java::Vibration>& playing) {
    const auto same = [](const java::Vibration& a, const java::Vibration& b) {
        return a.startTime == b.startTime && a.timings == b.timings &&
               a.amplitudes == b.amplitudes && a.repeat == b.repeat;
    };
    // A vibration not seen before replaces the remembered one and clears its cancel time. The
    // start time is part of the comparison, so the same waveform played again later counts as new.
    if (playing && (!_vibration || !same(*playing, *_vibration))) {
        _vibration = playing;
        _cancelledAfter.reset();
        return;
    }
    namespace a = java::android;
    // Only the first cancel is recorded; a later one must not overwrite the moment the vibration
    // really stopped.
    if (!call.Is(a::kCancel, a::kNoArguments) || !_vibration || _cancelledAfter) {
        return;
    }
    const double after = call.time - _vibration->startTime;
    double length = 0;
    for (const int64_t timing : _vibration->timings) {
        length += static_cast<double>(std::max<int64_t>(timing, 0)) / 1000.0;
    }
    // A cancel after the vibration played out cut nothing short.
    if (after >= 0 && (after < length || _vibration->repeat >= 0)) {
        _cancelledAfter = after;
    }
}

std::vector<WaveformStep> PlayedSteps(const java::SimulatedDevice& device) {
    std::vector<WaveformStep> steps;
    PlayedSteps(device, steps);
    return steps;
}

void PlayedSteps(const java::SimulatedDevice& device, std::vector<WaveformStep>& steps) {
    steps.clear();
    if (const auto& playing = device.Playing()) {
        PlayedSteps(*playing, device.Profile(), steps);
    }
}

std::vector<WaveformStep> PlayedSteps(const java::Vibration& vibration,
                                      const java::DeviceProfile& profile) {
    std::vector<WaveformStep> steps;
    PlayedSteps(vibration, profile, steps);
    return steps;
}

void PlayedSteps(const java::Vibration& vibration, const java::DeviceProfile& profile,
                 std::vector<WaveformStep>& steps) {
    // Cleared first, so a caller can reuse one vector. The timings are walked once; a repeating
    // vibration yields a single pass.
    steps.clear();
    const java::Vibration* const playing = &vibration;
    double at = 0;
    for (const int64_t timing : playing->timings) {
        if (timing <= 0) {
            continue;
        }
        // The amplitude is asked for at the middle of the step, away from the boundaries where
        // rounding could pick a neighbour.
        const double length = static_cast<double>(timing) / 1000.0;
        // Asking the device's rule keeps one notion of what plays (amplitude control, defaults).
        const int amplitude =
            java::AmplitudeOf(vibration, profile, playing->startTime + at + length / 2);
        // Neighbours of equal amplitude merge: two 50 ms steps at 200 become one from 0 to 0.1 s.
        if (!steps.empty() && steps.back().amplitude == amplitude) {
            steps.back().end = at + length;
        } else {
            steps.push_back({at, at + length, amplitude});
        }
        at += length;
    }
}

double StepsDuration(const std::vector<WaveformStep>& steps) {
    return steps.empty() ? 0.0 : steps.back().end;
}

// Appends without clearing, so callers pass empty vectors to get just these steps.
void StepsAsWaveform(const std::vector<WaveformStep>& steps, std::vector<std::int64_t>& timings,
                     std::vector<std::int32_t>& amplitudes) {
    double at = 0;
    for (const WaveformStep& step : steps) {
        // A gap becomes a silent entry: steps 0-0.02 s and 0.05-0.07 s give 20, 30, 20 ms, the
        // middle one at 0. The tolerance keeps floating-point error from adding 0 ms entries.
        if (step.start > at + 1e-9) {
            timings.push_back(std::llround((step.start - at) * 1000));
            amplitudes.push_back(0);
        }
        timings.push_back(std::llround((step.end - step.start) * 1000));
        amplitudes.push_back(step.amplitude);
        at = step.end;
    }
}

}  // namespace vornik::vibration
