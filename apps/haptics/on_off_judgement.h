#pragma once

// What a hand feels of a waveform on a phone without amplitude control, against what it feels on
// one with it: the vibration bridge is asked to play the waveform on simulated phones of each
// kind, for each way of making the on/off waveform, and the motor model gives the felt envelope of
// what each phone was handed. So the judgement is of what the bridge really sends.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/actuator/felt_difference.h"
#include "platform/actuator/felt_envelope.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::tools {

struct OnOffJudgement {
    // RMS of the felt envelope's difference from the amplitude phone's, 1 = full strength.
    double thresholdError = 0;
    double pulseError = 0;
    // The strongest each is felt, on the same scale.
    float amplitudePeak = 0;
    float thresholdPeak = 0;
    float pulsePeak = 0;
    // How strongly each is felt on average over the amplitude phone's envelope, the same scale.
    double amplitudeMean = 0;
    double pulseMean = 0;
};

namespace on_off_detail {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// The felt envelope of what the bridge hands a fresh phone of `device` for the waveform; silence
// when the phone is handed nothing (or refuses it).
inline actuator::FeltEnvelope FeltThroughBridge(const java::DeviceProfile& device,
                                                Bridge::onOffRendering rendering,
                                                const actuator::ActuatorProfile& motor,
                                                std::span<const std::int64_t> timings,
                                                std::span<const std::int32_t> amplitudes) {
    java::SimulatedDevice phone(device, [] { return 0.0; });
    const log::Capture quiet;  // the bridge's lines are not what is judged
    // A bridge of its own on that phone: the program's bridge and its settings are left alone.
    Vornik::HapticProviders::GenericAndroidDevice::VibrationBridge bridge(&phone);
    bridge.OnOffRendering = rendering;
    bridge.PulseMotor = motor;
    std::vector<std::int32_t> copy(amplitudes.begin(), amplitudes.end());
    try {
        bridge.Vibrate(timings, std::span<std::int32_t>(copy), -1, false);
    } catch (const std::exception&) {
        // A request the phone refuses plays nothing.
    }
    const std::optional<java::Vibration> played = phone.Playing();
    bridge.Disconnect();
    std::vector<std::int64_t> steps;
    std::vector<std::int32_t> levels;
    if (played) {
        steps = played->timings;
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::int32_t amplitude =
                i < played->amplitudes.size() ? played->amplitudes[i] : (i % 2 == 1 ? -1 : 0);
            // The default amplitude (-1), and any step of a phone without amplitude control that
            // is on at all, is full strength.
            levels.push_back(
                amplitude == -1 || (amplitude > 0 && !device.amplitudeControl) ? 255 : amplitude);
        }
    }
    return actuator::SimulateFeltEnvelope(motor, steps, levels);
}

}  // namespace on_off_detail

// The waveform (a player's arrays) on phones of API 30 with and without amplitude control, the
// latter once at the threshold and once as pulses, all with `motor`.
inline OnOffJudgement JudgeOnOff(const actuator::ActuatorProfile& motor,
                                 std::span<const std::int64_t> timings,
                                 std::span<const std::int32_t> amplitudes) {
    using on_off_detail::Bridge;
    using on_off_detail::FeltThroughBridge;
    const java::DeviceProfile withControl{.apiLevel = 30, .amplitudeControl = true};
    const java::DeviceProfile without{.apiLevel = 30, .amplitudeControl = false};
    const actuator::FeltEnvelope amplitude = FeltThroughBridge(
        withControl, Bridge::onOffRendering::Threshold, motor, timings, amplitudes);
    const actuator::FeltEnvelope threshold =
        FeltThroughBridge(without, Bridge::onOffRendering::Threshold, motor, timings, amplitudes);
    const actuator::FeltEnvelope pulse =
        FeltThroughBridge(without, Bridge::onOffRendering::Pulse, motor, timings, amplitudes);
    const auto mean = [&](const actuator::FeltEnvelope& felt) {
        double sum = 0;
        for (size_t i = 0; i < felt.values.size() && i < amplitude.values.size(); ++i) {
            sum += felt.values[i];
        }
        return amplitude.values.empty() ? 0.0 : sum / static_cast<double>(amplitude.values.size());
    };
    OnOffJudgement judgement;
    judgement.thresholdError = actuator::RmsDifference(threshold, amplitude);
    judgement.pulseError = actuator::RmsDifference(pulse, amplitude);
    judgement.amplitudePeak = amplitude.peak;
    judgement.thresholdPeak = threshold.peak;
    judgement.pulsePeak = pulse.peak;
    judgement.amplitudeMean = mean(amplitude);
    judgement.pulseMean = mean(pulse);
    return judgement;
}

}  // namespace vornik::tools
