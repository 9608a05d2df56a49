#pragma once

// What kind of Android phone the simulated device pretends to be. The desktop preview edits it
// while the program runs; the device reads it on every call.

#include <cstdint>

#include "platform/java/android_members.h"

namespace vornik::java {

struct DeviceProfile {
    int32_t apiLevel = 33;         // Build.VERSION.SDK_INT
    bool activityPresent = true;   // the player class's running activity is set
    bool vibratorPresent = true;   // Vibrator.hasVibrator
    bool amplitudeControl = true;  // Vibrator.hasAmplitudeControl (API 26+, with a vibrator)
    int32_t defaultAmplitude = android::kAndroidDefaultAmplitude;  // VibrationEffect field
    int32_t effectClick = android::kAndroidEffectClick;
    int32_t effectDoubleClick = android::kAndroidEffectDoubleClick;
    int32_t effectHeavyClick = android::kAndroidEffectHeavyClick;
    int32_t effectTick = android::kAndroidEffectTick;

    bool operator==(const DeviceProfile&) const = default;
};

}  // namespace vornik::java
