#pragma once

// The flags that describe the phone's motor to the felt-envelope model: the commands that show
// what a hand feels (lint, plot) take the same ones.

#include <string>
#include <string_view>
#include <vector>

#include "apps/haptics/phone_session.h"
#include "apps/haptics/player_session.h"
#include "platform/actuator/actuator_profile.h"

namespace vornik::tools {

inline constexpr std::string_view kMotorFlagsUsage =
    "motor (what a hand feels; docs/actuator-model.md; default: the phone's):\n"
    "  --resonance HZ          a resonant motor's resonance, 50..400\n"
    "  --drive HZ              what its driver pushes at, 50..400 (default: the resonance)\n"
    "  --rise-ms MS            its 10-90 % rise (or spin-up) time, 1..100\n";

// Reads one motor flag at `index` into `profile` and moves past it; false, with `index`
// unchanged, for any other word. Throws UsageError for a bad value.
inline bool ParseMotorFlag(const std::vector<std::string>& args, std::size_t& index,
                           actuator::ActuatorProfile& profile, bool& driveGiven) {
    const std::string& flag = args[index];
    float low = 0, high = 0;
    float* target = nullptr;
    // A resonance or a drive describes a resonant motor, whatever the phone had.
    if (flag == "--resonance") {
        target = &profile.resonanceHz, low = 50, high = 400;
        profile.kind = actuator::MotorKind::LinearResonant;
    } else if (flag == "--drive") {
        target = &profile.driveHz, low = 50, high = 400, driveGiven = true;
        profile.kind = actuator::MotorKind::LinearResonant;
    } else if (flag == "--rise-ms") {
        target = &profile.riseTimeMs, low = 1, high = 100;
    } else {
        return false;
    }
    const std::string& text = ValueOf(args, index);
    const auto value = ParseFloat(text);
    if (!value || *value < low || *value > high) {
        throw UsageError(flag + ": '" + text + "' is not a number from " + FloatText(low) + " to " +
                         FloatText(high));
    }
    *target = *value;
    return true;
}

// A driver tracks the resonance unless told otherwise; a resonant motor made of an eccentric one
// by --resonance alone gets that resonance for its drive too.
inline void FinishMotorFlags(actuator::ActuatorProfile& profile, bool driveGiven) {
    if (!driveGiven && profile.kind == actuator::MotorKind::LinearResonant) {
        profile.driveHz = profile.resonanceHz;
    }
}

}  // namespace vornik::tools
