#pragma once

// The bridge's ways of making an on/off waveform by the names the tools and the page take
// (--on-off, on-off=).

#include <optional>
#include <string_view>

#include "playback/android/generic_android_haptic_abstraction.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {

// "threshold" or "pulse"; nullopt for anything else.
inline std::optional<GenericAndroidHapticAbstraction::onOffRendering> ParseOnOffRendering(
    std::string_view name) {
    using Rendering = GenericAndroidHapticAbstraction::onOffRendering;
    if (name == "threshold") {
        return Rendering::Threshold;
    }
    if (name == "pulse") {
        return Rendering::Pulse;
    }
    return std::nullopt;
}

inline std::string_view OnOffRenderingName(
    GenericAndroidHapticAbstraction::onOffRendering rendering) {
    return rendering == GenericAndroidHapticAbstraction::onOffRendering::Pulse ? "pulse"
                                                                               : "threshold";
}

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
