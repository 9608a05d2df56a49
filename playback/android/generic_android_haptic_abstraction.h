#pragma once

// The one place where the program drives the phone's vibrator. A static class: its state is the
// process's, shared by every player of every scene, kept in one VibrationBridge
// (vibration_bridge.h) that every operation here forwards to.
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
//
// The bridge stays connected to the phone it first reached until the installed Java runtime
// changes (a host's simulated phone goes, or is given another API level): it then lets go of it,
// releasing its handles through that runtime, and connects again on the next Vibrate.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/actuator/actuator_profile.h"
#include "playback/android/vibration_bridge.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {

class GenericAndroidHapticAbstraction {
  private:
    // Constant-initialised, trivially destroyed: usable from any code, at any time.
    static inline constinit VibrationBridge process{};

  public:
    using logLevel = VibrationBridge::logLevel;
    using onOffRendering = VibrationBridge::onOffRendering;

    // Android's predefined effect ids, read on API 29 and up; nothing plays them.
    struct PredefinedEffect {
        static inline constinit int32_t& EFFECT_CLICK = process.PredefinedEffect.EFFECT_CLICK;
        static inline constinit int32_t& EFFECT_DOUBLE_CLICK =
            process.PredefinedEffect.EFFECT_DOUBLE_CLICK;
        static inline constinit int32_t& EFFECT_HEAVY_CLICK =
            process.PredefinedEffect.EFFECT_HEAVY_CLICK;
        static inline constinit int32_t& EFFECT_TICK = process.PredefinedEffect.EFFECT_TICK;
    };

    GenericAndroidHapticAbstraction() = delete;

    // How much the bridge logs: Disabled nothing, Info the information lines, Warning both.
    static inline constinit logLevel& LogLevel = process.LogLevel;
    // Threshold unless a host or tool asks for pulses (VibrationBridge::OnOffRendering).
    static inline constinit onOffRendering& OnOffRendering = process.OnOffRendering;
    // The phone's vibration motor, which pulses are rendered for.
    static inline constinit vornik::actuator::ActuatorProfile& PulseMotor = process.PulseMotor;

    // Connects to the vibrator once; harmless to call again. Vibrate calls it.
    static void Initialize();
    // pattern: step durations in milliseconds. amplitudes: 0..255 per step, or nullopt for none;
    // clamped to 1..255 in the caller's array. repeat: the index the platform loops back to, -1
    // for none. cancel: stop the current vibration first. Without a pattern nothing plays.
    static void Vibrate(std::optional<std::span<const int64_t>> pattern,
                        std::optional<std::span<int32_t>> amplitudes, int32_t repeat, bool cancel);
    // Neither initialises the bridge: before the first Vibrate both report false.
    static bool HasVibrator() { return process.HasVibrator(); }
    static bool HasAmplitudeControl() { return process.HasAmplitudeControl(); }
    // Stops the current vibration; does nothing before the bridge has a vibrator.
    static void Cancel() { process.Cancel(); }

    // Lets go of the phone now (VibrationBridge::Disconnect): the next Vibrate connects again.
    // A change of the installed Java runtime does the same by itself.
    static void Disconnect() { process.Disconnect(); }
};

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
