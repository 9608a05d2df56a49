#include "report/phone_replay.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>

#include "platform/java/android_members.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "platform/vibration/phone.h"
#include "playback/android/vibration_bridge.h"

namespace vornik::report {
namespace {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::VibrationBridge;
using vibration::BridgePath;
using vibration::WaveformStep;

}  // namespace

std::vector<ComparedPhone> ComparedPhones() {
    std::vector<ComparedPhone> phones;
    bool pulseShown = false;
    for (const vibration::Phone& phone : vibration::Phones()) {
        if (phone.device.apiLevel < java::android::kVibrationEffectApi ||
            !phone.device.amplitudeControl) {
            phones.push_back({phone.name, phone.device, phone.motor});
            // The first phone that plays on/off, once more as pulses: one column more keeps the
            // page readable; haptics lint --on-off pulse judges pulses on every phone's motor.
            if (phone.device.apiLevel >= java::android::kVibrationEffectApi && !pulseShown) {
                phones.push_back({phone.name + ", pulse", phone.device, phone.motor, true});
                pulseShown = true;
            }
        }
    }
    return phones;
}

PhonePlay PlayOn(const TracedVibration& vibration, const java::DeviceProfile& profile, bool pulses,
                 const actuator::ActuatorProfile& motor) {
    PhonePlay play;
    java::SimulatedDevice device(profile, [] { return 0.0; });
    device.AddListener([&](const java::DeviceCall& call) {
        if (const BridgePath path = vibration::PathOf(call); path != BridgePath::None) {
            play.path = path;
        }
    });
    const log::Capture quiet;  // the bridge's warnings are the point of the replay, not news
    // A bridge of its own on this phone alone: the program's bridge, and the runtime installed,
    // are left as they are.
    Bridge bridge(&device);
    if (pulses) {
        bridge.OnOffRendering = Bridge::onOffRendering::Pulse;
        bridge.PulseMotor = motor;
    }
    std::vector<int64_t> timings = vibration.timings;
    if (vibration.path == BridgePath::LegacyBuzz) {
        // The tour's phone was itself below API 26: the request is lost; replay the buzz.
        timings = {0, vibration.legacyMilliseconds};
    }
    std::optional<std::vector<int32_t>> amplitudes = vibration.amplitudes;
    try {
        if (amplitudes) {
            bridge.Vibrate(timings, std::span<int32_t>(*amplitudes), vibration.repeat, false);
        } else {
            bridge.Vibrate(timings, std::nullopt, vibration.repeat, false);
        }
    } catch (const std::exception&) {
        // A request the phone refuses plays nothing; the empty picture says so.
    }
    play.steps = vibration::PlayedSteps(device);
    bridge.Disconnect();
    return play;
}

std::vector<WaveformStep> TracedSteps(const TracedVibration& v) {
    std::vector<WaveformStep> steps;
    if (v.path == BridgePath::LegacyBuzz) {
        steps.push_back({0, static_cast<double>(v.legacyMilliseconds) / 1000.0, 255});
        return steps;
    }
    double at = 0;
    for (size_t i = 0; i < v.timings.size(); ++i) {
        if (v.timings[i] <= 0) {
            continue;
        }
        const double length = static_cast<double>(v.timings[i]) / 1000.0;
        int amplitude = 255;  // a timing-only waveform: odd steps on at the default strength
        if (v.amplitudes) {
            amplitude = std::clamp(i < v.amplitudes->size() ? (*v.amplitudes)[i] : 0, 0, 255);
        } else {
            amplitude = i % 2 == 1 ? 255 : 0;
        }
        if (!steps.empty() && steps.back().amplitude == amplitude) {
            steps.back().end = at + length;
        } else {
            steps.push_back({at, at + length, amplitude});
        }
        at += length;
    }
    return steps;
}

}  // namespace vornik::report
