/*
 * Caches what a vibration feels like, so reading it costs no simulation. Update turns steps into
 * timing and amplitude arrays, then derives the envelope and the warnings from them; AmplitudeAt
 * only samples that envelope. SetRequest changes nothing visible until the next Update.
 */
#include "platform/vibration/felt_waveform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/vibration/phone_warnings.h"

namespace vornik::vibration {

void FeltWaveform::Update(const std::vector<WaveformStep>& steps,
                          const actuator::ActuatorProfile& motor,
                          const java::DeviceProfile& device) {
    // _updated forces the first run and the one after a new request, even when all three inputs
    // are equal.
    const bool same = _updated && device == _device && motor == _motor && steps == _steps;
    if (same) {
        return;
    }
    _updated = true;
    _steps = steps;
    _motor = motor;
    _device = device;
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
    StepsAsWaveform(steps, timings, amplitudes);
    _felt = actuator::SimulateFeltEnvelope(motor, timings, amplitudes);
    _warnings = _requestTimings.empty()
                    ? WarningsOnPhone(device, motor, timings, amplitudes)
                    : WarningsOnPhone(device, motor, _requestTimings, _requestAmplitudes);
}

void FeltWaveform::SetRequest(std::vector<std::int64_t> timings,
                              std::vector<std::int32_t> amplitudes) {
    if (timings == _requestTimings && amplitudes == _requestAmplitudes) {
        return;
    }
    _requestTimings = std::move(timings);
    _requestAmplitudes = std::move(amplitudes);
    // Needed because Update compares only its own arguments and would not notice a new request.
    _updated = false;  // the next Update judges again
}

int FeltWaveform::AmplitudeAt(double t) const {
    // Written as a negation so that a NaN time also gives 0.
    if (!(t >= 0) || _felt.values.empty()) {
        return 0;
    }
    const double at = t * 1000.0 / actuator::FeltEnvelope::kSampleMs;
    if (at >= static_cast<double>(_felt.values.size())) {
        return 0;
    }
    // A sample of 0.5 gives 127.5, rounded to 128.
    return std::clamp(static_cast<int>(std::lround(_felt.values[static_cast<size_t>(at)] * 255)), 0,
                      255);
}

}  // namespace vornik::vibration
