#pragma once

// The Android vibration bridge's state and what it does with it, as an object. The program's
// bridge is the one GenericAndroidHapticAbstraction forwards to (its static API, the one the
// players call); a bridge of its own on a runtime of its own replays requests on another phone
// (the tour report) without touching the program's. The behaviour is tabled in
// generic_android_haptic_abstraction.h.
//
// Lifetime: the kept handles (vibrator, effect class) belong to the runtime the bridge connected
// through. Disconnect releases them through it, and the program's bridge disconnects by itself
// when the installed runtime changes (java::TellWhenJavaRuntimeChanges), so a simulated phone
// that goes away takes nothing of the bridge with it.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/java/ref.h"
#include "platform/java/runtime.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {

class VibrationBridge {
  public:
    enum class logLevel : int32_t { Disabled = 0, Info = 1, Warning = 2 };
    // How the on/off waveform is made for a phone without amplitude control: Threshold, each step
    // on above 125 and off at or below it; Pulse, on/off pulses whose felt envelope on the phone's
    // motor follows the amplitudes' (playback/pulse/pulse_renderer.h).
    enum class onOffRendering : int32_t { Threshold = 0, Pulse = 1 };

    // Android's predefined effect ids, read on API 29 and up; nothing plays them.
    struct PredefinedEffects {
        int32_t EFFECT_CLICK = 0;
        int32_t EFFECT_DOUBLE_CLICK = 0;
        int32_t EFFECT_HEAVY_CLICK = 0;
        int32_t EFFECT_TICK = 0;
    };

    // On the runtime installed when it connects (null), or always on `runtime`, which must
    // outlive the bridge's use of it. Constant, so the program's bridge is ready before any code
    // runs.
    constexpr explicit VibrationBridge(vornik::java::Runtime* runtime = nullptr)
        : _ownRuntime(runtime) {}

    // How much the bridge logs: Disabled nothing, Info the information lines, Warning both.
    logLevel LogLevel = logLevel::Warning;
    // Threshold unless a host or tool asks for pulses. Pulses need a waveform played once (repeat
    // -1) and at most two minutes long; any other is played at the threshold, with a line saying
    // why.
    onOffRendering OnOffRendering = onOffRendering::Threshold;
    // The phone's vibration motor, which pulses are rendered for.
    vornik::actuator::ActuatorProfile PulseMotor{};
    PredefinedEffects PredefinedEffect;

    void Initialize();
    void Vibrate(std::optional<std::span<const int64_t>> pattern,
                 std::optional<std::span<int32_t>> amplitudes, int32_t repeat, bool cancel);
    bool HasVibrator();
    bool HasAmplitudeControl();
    void Cancel();

    // Lets go of the phone: the kept handles are released through the runtime that made them
    // while it is still the installed one (else forgotten, their runtime being gone), and what
    // was read of the phone (API level, default amplitude, effect ids) is forgotten, so the next
    // Vibrate connects again. The settings (LogLevel, OnOffRendering, PulseMotor) stay.
    void Disconnect();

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

    // Global references, kept from initialisation until Disconnect.
    vornik::java::Handle vibrator = nullptr;
    vornik::java::Handle vibrationEffectClass = nullptr;  // API 26+ only
    int32_t defaultAmplitude = 255;
    int32_t ApiLevel = 1;
    bool isInitialized = false;
    // The runtime the kept handles belong to: the one in use when initialisation ran.
    vornik::java::Runtime* javaRuntime = nullptr;
    // The runtime given at construction, or null for the installed one.
    vornik::java::Runtime* _ownRuntime = nullptr;

    vornik::java::Runtime* runtimeInUse() const;
    bool doesSupportVibrationEffect() const;
    bool doesSupportPredefinedEffect() const;
    void vibrateLegacy(int64_t milliseconds);
    void vibrateEffect(std::span<const int64_t> pattern, std::span<const int32_t> amplitudes,
                       int32_t repeat);
    void vibrateEffect(std::span<const int64_t> pattern, int32_t repeat);
    vornik::java::Ref createEffect_Waveform(std::span<const int64_t> timings,
                                            std::span<const int32_t> amplitudes, int32_t repeat);
    vornik::java::Ref createEffect_Waveform(std::span<const int64_t> timings, int32_t repeat);
    // The on/off timings for a phone without amplitude control: at the threshold, or pulses
    // when OnOffRendering asks for them.
    std::vector<int64_t> onOffTimings(std::span<const int64_t> pattern,
                                      std::span<const int32_t> amplitudes, int32_t repeat) const;
    void logAuto(std::optional<std::string_view> text, logLevel level) const;
    static void clampAmplitudesArray(std::span<int32_t> amplitudes);

    void keep(vornik::java::Handle& slot, vornik::java::Ref reference);
    void logVibrate(std::string_view suffix) const;
};

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
