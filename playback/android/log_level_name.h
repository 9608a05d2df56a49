#pragma once

// The bridge's log levels by the names the tools take on their command lines.

#include <optional>
#include <string_view>

#include "playback/android/generic_android_haptic_abstraction.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {

// "disabled", "info" or "warning"; nullopt for anything else.
inline std::optional<GenericAndroidHapticAbstraction::logLevel> ParseLogLevel(
    std::string_view name) {
    using Level = GenericAndroidHapticAbstraction::logLevel;
    if (name == "disabled") {
        return Level::Disabled;
    }
    if (name == "info") {
        return Level::Info;
    }
    if (name == "warning") {
        return Level::Warning;
    }
    return std::nullopt;
}

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
