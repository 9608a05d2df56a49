#pragma once

// What a hand feels of a commanded vibrator waveform: the envelope of the motor's acceleration,
// simulated from the mass-spring equation rather than read off the commanded steps. A 5 ms step
// to full strength is not felt as a step: the swing takes the motor's rise time to build up, and
// rings on after the drive stops.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/actuator/actuator_profile.h"

namespace vornik::actuator {

struct FeltEnvelope {
    static constexpr float kSampleMs = 1.0f;  // one value per millisecond
    // Acceleration envelope, 0 at rest and 1 for the steady swing of amplitude 255 driven at
    // resonance; it can pass 1 briefly when the driver is off resonance.
    std::vector<float> values;
    float peak = 0;  // the largest value

    float DurationMs() const { return static_cast<float>(values.size()) * kSampleMs; }
};

// Simulates the waveform (timings in milliseconds, amplitudes 0..255, equal lengths; extra
// entries of the longer one are ignored) and then `tailMs` more of silence, so the ring-down is
// seen. Negative timings count as 0 and amplitudes are clamped to 0..255. The whole waveform is
// at most an hour long; what lies beyond is left out.
FeltEnvelope SimulateFeltEnvelope(const ActuatorProfile& profile,
                                  std::span<const std::int64_t> timingsMs,
                                  std::span<const std::int32_t> amplitudes, float tailMs = 40.0f);

}  // namespace vornik::actuator
