#pragma once

// Amplitude on a vibrator that has none. A phone without amplitude control can only switch its
// motor on at full strength or off, but the motor is a low-pass filter: its swing takes the rise
// time (15-30 ms on phones' resonant actuators) to build up and to die away, several of our 5 ms
// steps. A run of short on/off pulses is therefore felt as a fraction of full strength, and the
// renderer chooses each pulse so that the envelope the motor makes of the pulses follows the one
// it makes of the amplitudes on a phone with amplitude control (docs/actuator-model.md).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/actuator/actuator_profile.h"

namespace vornik::playback::pulse {

// The shortest on and off time a pulse may have, milliseconds. About one drive cycle of a phone's
// motor (5.9 ms at 170 Hz): a shorter push gives the driver less than one cycle to act in, and
// Android starts and stops each on time by a timer of its own, which keeps time to the
// millisecond but not to a fraction of it (docs/actuator-model.md, "Pulses").
inline constexpr std::int64_t VALUE_MinimumPulseMs = 5;
// The longest minimum the settings may ask for, milliseconds.
inline constexpr std::int64_t VALUE_LongestMinimumPulseMs = 20;
// Longer waveforms are not rendered: the search keeps 16 bytes per millisecond. Two minutes.
inline constexpr std::int64_t VALUE_MaximumPulseWaveformMs = 2 * 60 * 1000;

struct PulseSettings {
    // Each clamped to 1 .. VALUE_LongestMinimumPulseMs.
    std::int64_t minimumOnMs = VALUE_MinimumPulseMs;
    std::int64_t minimumOffMs = VALUE_MinimumPulseMs;
};

// The waveform given as step durations (milliseconds) and amplitudes (0..255, clamped), entries
// paired by index (extra entries of the longer array are ignored, negative durations count as 0),
// rendered as on/off timings in whole milliseconds: off, on, off, on, ... starting with off (a
// first entry of 0 when it starts on), as Android reads a timing-only waveform. The timings add up
// to the waveform's duration; every on time, and every off time between two on times, lasts at
// least the settings' minimum. A silent waveform gives one off time as long as it; an empty one
// (no time at all) gives no timings. Nothing when the waveform lasts longer than
// VALUE_MaximumPulseWaveformMs. Never throws on bad input.
std::optional<std::vector<std::int64_t>> RenderPulses(const actuator::ActuatorProfile& motor,
                                                      std::span<const std::int64_t> timingsMs,
                                                      std::span<const std::int32_t> amplitudes,
                                                      const PulseSettings& settings = {});

// The measure the renderer minimises, by its own model of the motor: the swing's envelope a
// millisecond at a time, as a first-order response to the drive level with the motor's decay rate
// (and the beat of a driver off resonance). The root mean square, over the waveform's length, of
// the difference between the envelope of the on/off timings (as RenderPulses gives them) and that
// of the amplitudes, the difference left at the end counted as it dies away. For tests and tools
// that compare timings by the renderer's own measure; actuator::SimulateFeltEnvelope is the
// reference the renderer is judged by. 0 for a waveform of no time.
double ModelledFeltError(const actuator::ActuatorProfile& motor,
                         std::span<const std::int64_t> timingsMs,
                         std::span<const std::int32_t> amplitudes,
                         std::span<const std::int64_t> onOffTimingsMs);

}  // namespace vornik::playback::pulse
