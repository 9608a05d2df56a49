#pragma once

// The one set of warnings for a waveform on a phone, as the window's monitor, the tour's report
// and every haptics command print them. They judge the waveform as the player made it, before the
// bridge touches anything, and work out themselves what the phone's vibrator makes of it:
//
// | the phone                      | what is judged                                             |
// |--------------------------------|------------------------------------------------------------|
// | amplitude control (API 26+)    | the waveform on the phone's motor
// (actuator/waveform_warnings.h) | | no amplitude control (API 26+) | which bursts the bridge's
// threshold drops (each step at or | |                                | below 125 is off): all of
// them is Silent, some PartlyLost; | |                                | then the on/off waveform
// that is left, on the motor        | | below API 26, or no vibrator   | nothing: every request is
// the same 200 ms buzz, or none    |
//
// A step at or below amplitude 1 counts as silence: the bridge raises every 0 to 1 in the
// player's own arrays, so a material played once reads 1 where it was silent, and no motor makes
// 1/255 felt. The long-waveform rule is judged at the phone's API level.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/java/device_profile.h"

namespace vornik::vibration {

// The bridge's on/off threshold: without amplitude control a step at or below it is off.
inline constexpr std::int32_t kOnOffThreshold = 125;
// At or below it a step is silence (see above).
inline constexpr std::int32_t kSilentAmplitude = 1;

// timings in milliseconds, amplitudes 0..255 of equal length (extra entries are ignored), as the
// player made them. Sorted by where each starts; a phone-wide warning (Silent, LongWaveformOld)
// starts at 0.
std::vector<actuator::WaveformWarning> WarningsOnPhone(const java::DeviceProfile& device,
                                                       const actuator::ActuatorProfile& motor,
                                                       std::span<const std::int64_t> timingsMs,
                                                       std::span<const std::int32_t> amplitudes);

}  // namespace vornik::vibration
