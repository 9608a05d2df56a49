#pragma once

// The one place where the program drives the phone's vibrator. A static class: its state is the
// process's, shared by every player of every scene.
//
// It reaches Android through the Java runtime installed with vornik::java::SetJavaRuntime (the
// JNI backend on a phone, a simulated device on the desktop and in tests); with none installed
// the program is not on Android and the bridge never initialises. On first Vibrate it learns the
// API level and takes the vibrator service from the running activity, then plays:
//
//   API level            amplitude control   amplitudes given   plays
//   26 and up            yes                 yes                waveform with those amplitudes
//   26 and up            yes or no           no                 timing-only waveform
//   26 and up            no                  yes                on/off waveform: on above 125,
//                                                               or pulses when asked (below)
//   26 and up            any                 length mismatch    timing-only waveform
//   below 26             -                   -                  one 200 ms buzz
//
// Java-side errors are not caught: they leave Vibrate, Cancel and the capability queries as
// vornik::java::JavaException, with every temporary handle released.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/java/ref.h"
#include "platform/java/runtime.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {

class GenericAndroidHapticAbstraction {
  public:
    enum class logLevel : int32_t { Disabled = 0, Info = 1, Warning = 2 };
    // How the on/off waveform is made for a phone without amplitude control: Threshold, each step
    // on above 125 and off at or below it; Pulse, on/off pulses whose felt envelope on the phone's
    // motor follows the amplitudes' (playback/pulse/pulse_renderer.h).
    enum class onOffRendering : int32_t { Threshold = 0, Pulse = 1 };

    // Android's predefined effect ids, read on API 29 and up; nothing plays them.
    struct PredefinedEffect {
        static inline int32_t EFFECT_CLICK = 0;
        static inline int32_t EFFECT_DOUBLE_CLICK = 0;
        static inline int32_t EFFECT_HEAVY_CLICK = 0;
        static inline int32_t EFFECT_TICK = 0;
    };

    GenericAndroidHapticAbstraction() = delete;

    // How much the bridge logs: Disabled nothing, Info the information lines, Warning both.
    static inline logLevel LogLevel = logLevel::Warning;
    // Threshold unless a host or tool asks for pulses. Pulses need a waveform played once (repeat
    // -1) and at most two minutes long; any other is played at the threshold, with a line saying
    // why.
    static inline onOffRendering OnOffRendering = onOffRendering::Threshold;
    // The phone's vibration motor, which pulses are rendered for.
    static inline vornik::actuator::ActuatorProfile PulseMotor{};

    // Connects to the vibrator once; harmless to call again. Vibrate calls it.
    static void Initialize();
    // pattern: step durations in milliseconds. amplitudes: 0..255 per step, or nullopt for none;
    // clamped to 1..255 in the caller's array. repeat: the index the platform loops back to, -1
    // for none. cancel: stop the current vibration first. Without a pattern nothing plays.
    static void Vibrate(std::optional<std::span<const int64_t>> pattern,
                        std::optional<std::span<int32_t>> amplitudes, int32_t repeat, bool cancel);
    // Neither initialises the bridge: before the first Vibrate both report false.
    static bool HasVibrator();
    static bool HasAmplitudeControl();
    // Stops the current vibration; does nothing before the bridge has a vibrator.
    static void Cancel();

    // Puts the static state back as a fresh process has it, for tests. The kept handles are
    // released through the runtime that made them if it is still the installed one, else
    // forgotten; call it before destroying that runtime.
    static void ResetForTests();

  private:
    static inline constexpr std::string_view HEADER_Log = "VORNIK_LOG ||| ";
    static inline constexpr std::string_view HEADER_Vibrate = "Vibrate ()";
    static inline constexpr std::string_view DEBUG_Initialized = "Vibration component initialized";
    static inline constexpr std::string_view DEBUG_CancelCalled = "Cancel (): Called";
    static inline constexpr std::string_view WARNING_NotInitialized = ": Not initialized";
    static inline constexpr std::string_view WARNING_NoVibrator = ": Device doesn't have Vibrator";
    static inline constexpr std::string_view WARNING_LengthMismatch =
        ": Length of Amplitudes array is not equal to Pattern array. Amplitudes will be ignored.";
    static inline constexpr std::string_view WARNING_NoAmplitudeControl =
        ": Device doesn't have Amplitude Control, but Amplitudes was set";
    static inline constexpr std::string_view WARNING_EffectWithAmplitudes =
        ": Effect with amplitudes called";
    static inline constexpr std::string_view WARNING_Effect = ": Effect called";
    static inline constexpr std::string_view WARNING_Legacy = ": Legacy called";
    static inline constexpr std::string_view WARNING_NothingToPlay =
        ": Nothing to play: every timing is 0";
    static inline constexpr std::string_view WARNING_PulsesRepeat =
        ": Pulses need a waveform played once: played on/off at the threshold";
    static inline constexpr std::string_view WARNING_PulsesTooLong =
        ": Pulses need a waveform of at most 2 minutes: played on/off at the threshold";
    static inline constexpr int64_t VALUE_LegacyMilliseconds = 200;
    static inline constexpr int32_t VALUE_OnOffThreshold = 125;  // at or below: the step is off
    static inline constexpr int32_t VALUE_MinimumAmplitude = 1;
    static inline constexpr int32_t VALUE_MaximumAmplitude = 255;

    // Global references, kept from initialisation to the end of the process.
    static inline vornik::java::Handle vibrator = nullptr;
    static inline vornik::java::Handle vibrationEffectClass = nullptr;  // API 26+ only
    static inline int32_t defaultAmplitude = 255;
    static inline int32_t ApiLevel = 1;
    static inline bool isInitialized = false;
    // The runtime the kept handles belong to: the one installed when initialisation ran.
    static inline vornik::java::Runtime* javaRuntime = nullptr;

    static bool doesSupportVibrationEffect();
    static bool doesSupportPredefinedEffect();
    static void vibrateLegacy(int64_t milliseconds);
    static void vibrateEffect(std::span<const int64_t> pattern, std::span<const int32_t> amplitudes,
                              int32_t repeat);
    static void vibrateEffect(std::span<const int64_t> pattern, int32_t repeat);
    static vornik::java::Ref createEffect_Waveform(std::span<const int64_t> timings,
                                                   std::span<const int32_t> amplitudes,
                                                   int32_t repeat);
    static vornik::java::Ref createEffect_Waveform(std::span<const int64_t> timings,
                                                   int32_t repeat);
    static void logAuto(std::optional<std::string_view> text, logLevel level);
    static void clampAmplitudesArray(std::span<int32_t> amplitudes);

    static void keep(vornik::java::Handle& slot, vornik::java::Ref reference);
    // The on/off timings for a phone without amplitude control (Vibrate's step 7).
    static std::vector<int64_t> onOffTimings(std::span<const int64_t> pattern,
                                             std::span<const int32_t> amplitudes, int32_t repeat);
    static void logVibrate(std::string_view suffix);
};

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
