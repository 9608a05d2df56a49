#pragma once

// What the monitor shows of the simulated device's record: every call with its time, the
// vibrations started with the path the bridge took, and the waveform the vibrator is playing as
// steps of amplitude over time. Kept apart from the drawing so it is tested without a window.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/device_call.h"
#include "platform/java/simulated_device.h"
#include "platform/vibration/bridge_path.h"

namespace vornik::vibration {

struct TimelineCall {
    double time = 0;
    std::string text;  // as Java code reads it: "createWaveform([0,5],[200,200],-1)"
    BridgePath path = BridgePath::None;
    bool threw = false;
};

// One step of a waveform as the vibrator plays it: from start to end (seconds from the
// vibration's start) at amplitude 0..255.
struct WaveformStep {
    double start = 0;
    double end = 0;
    int amplitude = 0;

    bool operator==(const WaveformStep&) const = default;
};

class VibrationTimeline {
  public:
    static constexpr size_t kKeptCalls = 4000;  // older calls fall off the front

    // Feed it every call the device records (a device listener).
    void Add(const java::DeviceCall& call);
    void Clear();

    const std::deque<TimelineCall>& Calls() const { return _calls; }
    // The path of the last vibration started, None before any.
    BridgePath LastPath() const { return _lastPath; }
    double LastPathTime() const { return _lastPathTime; }
    size_t VibrationCount() const { return _vibrations; }

  private:
    std::deque<TimelineCall> _calls;
    BridgePath _lastPath = BridgePath::None;
    double _lastPathTime = 0;
    size_t _vibrations = 0;
};

// The last vibration started on the device, kept after a cancel (which the device forgets it
// for), with the moment the cancel cut it short.
class LastVibration {
  public:
    // Feed it every call the device records, with what the device plays after it.
    void Note(const java::DeviceCall& call, const std::optional<java::Vibration>& playing);

    const std::optional<java::Vibration>& Vibration() const { return _vibration; }
    // Seconds from its start at which a cancel stopped it; none when it played out (or plays).
    std::optional<double> CancelledAfter() const { return _cancelledAfter; }

  private:
    std::optional<java::Vibration> _vibration;
    std::optional<double> _cancelledAfter;
};

// A vibration as the vibrator plays it on a phone of `profile` (amplitude control, default
// amplitude and a missing vibrator taken into account), one step per non-empty timing. A
// repeating waveform shows its first pass.
std::vector<WaveformStep> PlayedSteps(const java::Vibration& vibration,
                                      const java::DeviceProfile& profile);
void PlayedSteps(const java::Vibration& vibration, const java::DeviceProfile& profile,
                 std::vector<WaveformStep>& steps);
// The device's current vibration so; empty when nothing plays.
std::vector<WaveformStep> PlayedSteps(const java::SimulatedDevice& device);
// The same into `steps`, replacing what it held: a caller drawing every frame keeps one.
void PlayedSteps(const java::SimulatedDevice& device, std::vector<WaveformStep>& steps);

// The steps' total length in seconds.
double StepsDuration(const std::vector<WaveformStep>& steps);

// The steps back as a vibrator waveform (milliseconds, amplitudes 0..255; a gap between steps is
// a silent entry), for the motor model and its warnings.
void StepsAsWaveform(const std::vector<WaveformStep>& steps, std::vector<std::int64_t>& timings,
                     std::vector<std::int32_t>& amplitudes);

}  // namespace vornik::vibration
