#pragma once

// What a hand feels of the vibration the monitor shows: the motor model's envelope of its steps
// and the phone's warnings for them (phone_warnings.h), worked out once per vibration (and again
// when the phone's motor or vibrator changes), so drawing a frame and feeding the audio preview
// read it for free.

#include <cstdint>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/actuator/felt_envelope.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/java/device_profile.h"
#include "platform/vibration/vibration_timeline.h"

namespace vornik::vibration {

class FeltWaveform {
  public:
    // Works the envelope out again only when the steps, the motor or the phone's vibrator differ
    // from the last call's.
    void Update(const std::vector<WaveformStep>& steps, const actuator::ActuatorProfile& motor,
                const java::DeviceProfile& device);

    // The waveform as the player made it (milliseconds, amplitudes 0..255), when it is known: the
    // warnings then judge it rather than the steps the phone played, which on a phone without
    // amplitude control no longer show what was lost. Empty: judge the steps.
    void SetRequest(std::vector<std::int64_t> timings, std::vector<std::int32_t> amplitudes);

    const actuator::FeltEnvelope& Envelope() const { return _felt; }
    const std::vector<actuator::WaveformWarning>& Warnings() const { return _warnings; }
    // The felt strength on the vibrator's scale (0..255) `t` seconds after the vibration began;
    // 0 before it and after its ring-down.
    int AmplitudeAt(double t) const;

  private:
    std::vector<WaveformStep> _steps;
    actuator::ActuatorProfile _motor;
    java::DeviceProfile _device;
    bool _updated = false;
    std::vector<std::int64_t> _requestTimings;
    std::vector<std::int32_t> _requestAmplitudes;
    actuator::FeltEnvelope _felt;
    std::vector<actuator::WaveformWarning> _warnings;
};

}  // namespace vornik::vibration
