/*
 * Sorts one recorded device call into a vibration path by matching its member and argument
 * signature, and turns a path into display text. Both functions are stateless, so a call is judged
 * without the ones around it.
 */
#include "platform/vibration/bridge_path.h"

#include "platform/java/android_members.h"

namespace vornik::vibration {

std::string_view BridgePathName(BridgePath path) {
    switch (path) {
        case BridgePath::Amplitudes:
            return "amplitudes";
        case BridgePath::OnOff:
            return "on/off";
        case BridgePath::LegacyBuzz:
            return "legacy buzz";
        case BridgePath::None:
            break;
    }
    return "none";
}

BridgePath PathOf(const java::DeviceCall& call) {
    // Tested before the signatures: a createWaveform call that threw or left something in its log
    // counts as None, although its signature would match.
    if (!call.thrown.empty() || !call.logged.empty()) {
        return BridgePath::None;
    }
    namespace a = java::android;
    if (call.Is(a::kCreateWaveform, a::kCreateWaveformWithAmplitudes)) {
        return BridgePath::Amplitudes;
    }
    if (call.Is(a::kCreateWaveform, a::kCreateWaveformTimingsOnly)) {
        return BridgePath::OnOff;
    }
    if (call.Is(a::kVibrate, a::kVibrateMilliseconds)) {
        return BridgePath::LegacyBuzz;
    }
    return BridgePath::None;
}

}  // namespace vornik::vibration
