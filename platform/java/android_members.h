#pragma once

// The Android classes and members the program touches, by their binary names and JVM descriptors
// as the Android platform declares them. The vibration bridge calls them by these names, the
// simulated device answers to exactly these, and the JVM integration test resolves every row
// against classes shaped like Android's, so a signature that drifts is caught in one place.

#include <array>
#include <string_view>

namespace vornik::java::android {

// The application's own player class (the one the engine starts on Android), whose static field
// holds the running activity, or null when none is running.
inline constexpr std::string_view kPlayerClass = "com.vornik.showcase.ShowcasePlayer";
inline constexpr std::string_view kCurrentActivity = "currentActivity";
inline constexpr std::string_view kCurrentActivityType = "Landroid/app/Activity;";

inline constexpr std::string_view kBuildVersionClass = "android.os.Build$VERSION";
inline constexpr std::string_view kSdkInt = "SDK_INT";

inline constexpr std::string_view kActivityClass = "android.app.Activity";
inline constexpr std::string_view kContextClass = "android.content.Context";
inline constexpr std::string_view kGetSystemService = "getSystemService";
inline constexpr std::string_view kGetSystemServiceSignature =
    "(Ljava/lang/String;)Ljava/lang/Object;";
inline constexpr std::string_view kVibratorService = "vibrator";  // Context.VIBRATOR_SERVICE

inline constexpr std::string_view kVibrationEffectClass = "android.os.VibrationEffect";
inline constexpr std::string_view kDefaultAmplitude = "DEFAULT_AMPLITUDE";
inline constexpr std::string_view kEffectClick = "EFFECT_CLICK";
inline constexpr std::string_view kEffectDoubleClick = "EFFECT_DOUBLE_CLICK";
inline constexpr std::string_view kEffectHeavyClick = "EFFECT_HEAVY_CLICK";
inline constexpr std::string_view kEffectTick = "EFFECT_TICK";
inline constexpr std::string_view kCreateWaveform = "createWaveform";
inline constexpr std::string_view kCreateWaveformWithAmplitudes =
    "([J[II)Landroid/os/VibrationEffect;";
inline constexpr std::string_view kCreateWaveformTimingsOnly = "([JI)Landroid/os/VibrationEffect;";

inline constexpr std::string_view kVibratorClass = "android.os.Vibrator";
inline constexpr std::string_view kHasVibrator = "hasVibrator";
inline constexpr std::string_view kHasAmplitudeControl = "hasAmplitudeControl";
inline constexpr std::string_view kCancel = "cancel";
inline constexpr std::string_view kVibrate = "vibrate";
inline constexpr std::string_view kBooleanResult = "()Z";
inline constexpr std::string_view kNoArguments = "()V";
inline constexpr std::string_view kVibrateMilliseconds = "(J)V";
inline constexpr std::string_view kVibrateEffect = "(Landroid/os/VibrationEffect;)V";

// Android's own values: VibrationEffect.DEFAULT_AMPLITUDE and the predefined effect ids.
inline constexpr int kAndroidDefaultAmplitude = -1;
inline constexpr int kAndroidEffectClick = 0;
inline constexpr int kAndroidEffectDoubleClick = 1;
inline constexpr int kAndroidEffectTick = 2;
inline constexpr int kAndroidEffectHeavyClick = 5;

// First API levels of the members that are not always there.
inline constexpr int kVibrationEffectApi = 26;   // VibrationEffect, hasAmplitudeControl
inline constexpr int kPredefinedEffectApi = 29;  // EFFECT_CLICK and the other effect ids
// From this level a waveform's timings are turned into 32-bit ints before they are checked.
inline constexpr int kIntTimingsApi = 31;

struct Member {
    std::string_view className;  // binary name
    std::string_view name;
    std::string_view descriptor;
    bool isStatic;
    bool isField;
};

inline constexpr std::array kMembers = {
    Member{kBuildVersionClass, kSdkInt, "I", true, true},
    Member{kPlayerClass, kCurrentActivity, kCurrentActivityType, true, true},
    Member{kActivityClass, kGetSystemService, kGetSystemServiceSignature, false, false},
    Member{kVibrationEffectClass, kDefaultAmplitude, "I", true, true},
    Member{kVibrationEffectClass, kEffectClick, "I", true, true},
    Member{kVibrationEffectClass, kEffectDoubleClick, "I", true, true},
    Member{kVibrationEffectClass, kEffectHeavyClick, "I", true, true},
    Member{kVibrationEffectClass, kEffectTick, "I", true, true},
    Member{kVibrationEffectClass, kCreateWaveform, kCreateWaveformWithAmplitudes, true, false},
    Member{kVibrationEffectClass, kCreateWaveform, kCreateWaveformTimingsOnly, true, false},
    Member{kVibratorClass, kHasVibrator, kBooleanResult, false, false},
    Member{kVibratorClass, kHasAmplitudeControl, kBooleanResult, false, false},
    Member{kVibratorClass, kCancel, kNoArguments, false, false},
    Member{kVibratorClass, kVibrate, kVibrateMilliseconds, false, false},
    Member{kVibratorClass, kVibrate, kVibrateEffect, false, false},
};

}  // namespace vornik::java::android
