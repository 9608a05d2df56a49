#pragma once

// The vibrator as an app reaches it: the player's current activity asked for the vibrator
// system service. The reference is the caller's to drop.

#include "platform/java/android_members.h"
#include "platform/java/runtime.h"

namespace vornik::java::testing {

inline Ref LookUpVibrator(Runtime& runtime) {
    namespace a = android;
    const Ref player = runtime.FindClass(a::kPlayerClass);
    const Ref activity =
        runtime.GetStaticObject(player.Get(), a::kCurrentActivity, a::kCurrentActivityType);
    return runtime.CallObject(activity.Get(), a::kGetSystemService, a::kGetSystemServiceSignature,
                              {a::kVibratorService});
}

}  // namespace vornik::java::testing
