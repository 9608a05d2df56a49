/*
 * Connects to the phone's vibrator through a Java runtime and turns a request of durations and
 * optional amplitudes into one platform call: a waveform with amplitudes, a timing-only waveform,
 * an on/off rendering of the amplitudes, or one fixed buzz on old API levels. Vibrate connects
 * first, then checks its input, then picks the form from the API level and amplitude control. The
 * API level and kept handles read while connecting steer every later call, so the capability
 * queries answer false until then. Disconnect returns that state to its starting values.
 */
#include "playback/android/vibration_bridge.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/java/android_members.h"
#include "platform/log/log.h"
#include "playback/pulse/pulse_renderer.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {
namespace {
namespace a = vornik::java::android;
using vornik::java::Ref;
}  // namespace

// Takes ownership: Detach gives up the handle so that the Ref no longer releases it, and the slot
// holds it until it is replaced or Disconnect runs. An empty reference leaves null in the slot.
void VibrationBridge::keep(vornik::java::Handle& slot, Ref reference) {
    // A retried initialisation replaces what a failed one kept, without leaking it.
    if (slot != nullptr && javaRuntime != nullptr) {
        javaRuntime->DeleteRef(slot, vornik::java::RefKind::Global);
    }
    slot = reference ? reference.Detach() : nullptr;
}

// A Java exception on the way leaves isInitialized false, so the next Vibrate tries again. With no
// current activity the bridge still ends up initialised, but holds no vibrator.
void VibrationBridge::Initialize() {
    if (isInitialized) {
        return;
    }
    vornik::java::Runtime* runtime = runtimeInUse();
    if (runtime == nullptr) {
        return;  // not on Android
    }
    // The same runtime here means an earlier attempt failed part-way; its handles then stay in
    // place for keep to release. For a different runtime they are nulled first, or keep would
    // delete them through a runtime that did not make them.
    if (runtime != javaRuntime) {
        // Handles of another runtime mean nothing to this one.
        vibrator = nullptr;
        vibrationEffectClass = nullptr;
        javaRuntime = runtime;
    }
    {
        // The API level comes first because the support checks below compare against it, and it
        // still holds 1 on a fresh bridge.
        const Ref version = runtime->FindClass(a::kBuildVersionClass);
        ApiLevel = runtime->GetStaticInt(version.Get(), a::kSdkInt);
    }
    {
        const Ref player = runtime->FindClass(a::kPlayerClass);
        const Ref activity =
            runtime->GetStaticObject(player.Get(), a::kCurrentActivity, a::kCurrentActivityType);
        if (activity) {
            const Ref service =
                runtime->CallObject(activity.Get(), a::kGetSystemService,
                                    a::kGetSystemServiceSignature, {a::kVibratorService});
            // A local JNI reference ends with the native call that obtained it, while the vibrator
            // is used by later calls, hence the global one.
            keep(vibrator, runtime->NewGlobalRef(service.Get()));
            if (doesSupportVibrationEffect()) {
                const Ref effectClass = runtime->FindClass(a::kVibrationEffectClass);
                keep(vibrationEffectClass, runtime->NewGlobalRef(effectClass.Get()));
                defaultAmplitude =
                    std::clamp(runtime->GetStaticInt(effectClass.Get(), a::kDefaultAmplitude),
                               VALUE_MinimumAmplitude, VALUE_MaximumAmplitude);
                if (doesSupportPredefinedEffect()) {
                    PredefinedEffect.EFFECT_CLICK =
                        runtime->GetStaticInt(effectClass.Get(), a::kEffectClick);
                    PredefinedEffect.EFFECT_DOUBLE_CLICK =
                        runtime->GetStaticInt(effectClass.Get(), a::kEffectDoubleClick);
                    PredefinedEffect.EFFECT_HEAVY_CLICK =
                        runtime->GetStaticInt(effectClass.Get(), a::kEffectHeavyClick);
                    PredefinedEffect.EFFECT_TICK =
                        runtime->GetStaticInt(effectClass.Get(), a::kEffectTick);
                }
            }
        }
    }
    logAuto(DEBUG_Initialized, logLevel::Info);
    isInitialized = true;
}

void VibrationBridge::Vibrate(std::optional<std::span<const int64_t>> pattern,
                              std::optional<std::span<int32_t>> amplitudes, int32_t repeat,
                              bool cancel) {
    Initialize();
    if (!isInitialized) {
        logVibrate(WARNING_NotInitialized);
        return;
    }
    if (!HasVibrator()) {
        logVibrate(WARNING_NoVibrator);
        return;
    }
    if (!pattern) {
        return;  // nothing to play, with or without amplitudes
    }
    bool amplitudesIgnored = false;
    if (amplitudes) {
        // Mismatched amplitudes are dropped for playing but still clamped below, so the caller's
        // array changes either way.
        if (amplitudes->size() != pattern->size()) {
            logVibrate(WARNING_LengthMismatch);
            amplitudesIgnored = true;
        }
        clampAmplitudesArray(*amplitudes);
    }
    // Placed after the pattern check, so a call without a pattern leaves the current vibration
    // running, but before the zero-time check, so an all-zero pattern with cancel set still stops
    // it.
    if (cancel) {
        Cancel();
    }
    if (doesSupportVibrationEffect()) {
        bool lacksAmplitudeControl = false;
        if (amplitudes && !HasAmplitudeControl()) {
            logVibrate(WARNING_NoAmplitudeControl);
            lacksAmplitudeControl = true;
        }
        // Android refuses a waveform with no time in it on every path; the on/off path below
        // checks what is left after its threshold.
        if (std::all_of(pattern->begin(), pattern->end(),
                        [](int64_t timing) { return timing == 0; })) {
            logVibrate(WARNING_NothingToPlay);
            return;
        }
        if (amplitudesIgnored || !amplitudes) {
            vibrateEffect(*pattern, repeat);
            logVibrate(WARNING_Effect);
            return;
        }
        if (!lacksAmplitudeControl) {
            vibrateEffect(*pattern, *amplitudes, repeat);
            logVibrate(WARNING_EffectWithAmplitudes);
            return;
        }
        const std::vector<int64_t> onOff = onOffTimings(*pattern, *amplitudes, repeat);
        // The threshold moves time rather than dropping it, but a negative first duration is left
        // out: a weak pair (-5, 0) becomes (0, 0).
        if (std::all_of(onOff.begin(), onOff.end(), [](int64_t timing) { return timing == 0; })) {
            logVibrate(WARNING_NothingToPlay);  // there is no time to play anything in
            return;
        }
        vibrateEffect(onOff, repeat);
        logVibrate(WARNING_Effect);
        return;
    }
    // Below API 26 the pattern's contents, the amplitudes and the repeat index have no effect on
    // what plays.
    vibrateLegacy(VALUE_LegacyMilliseconds);
    logVibrate(WARNING_Legacy);
}

// Needs as many amplitudes as timings, which Vibrate ensures by dropping mismatched ones earlier.
// The threshold result keeps the entry count, so the caller's repeat index still names the same
// entry.
std::vector<int64_t> VibrationBridge::onOffTimings(std::span<const int64_t> pattern,
                                                   std::span<const int32_t> amplitudes,
                                                   int32_t repeat) const {
    if (OnOffRendering == onOffRendering::Pulse) {
        // A repeat index names an entry of the caller's pattern, which pulses do not keep.
        if (repeat != -1) {
            logVibrate(WARNING_PulsesRepeat);
        } else if (auto pulses =
                       vornik::playback::pulse::RenderPulses(PulseMotor, pattern, amplitudes)) {
            return std::move(*pulses);
        } else {
            logVibrate(WARNING_PulsesTooLong);
        }
    }
    // On/off: the platform reads a timing-only waveform as alternating off and on steps, so
    // a (0 off, d on) pair whose amplitude is too weak to count becomes (d off, 0 on). The
    // pair's first duration stays in its off time, so (5, 0) still lasts 5 ms rather than
    // becoming all zeros, which Android rejects.
    std::vector<int64_t> onOff(pattern.begin(), pattern.end());
    // Only the second amplitude of a pair decides. Timings (0, 5, 0, 5) with amplitudes (100, 100,
    // 200, 200) become (5, 0, 0, 5): 5 ms silent, then 5 ms on. An unpaired last entry stays as it
    // is, already an off step by position.
    for (size_t i = 0; i + 1 < amplitudes.size(); i += 2) {
        if (amplitudes[i + 1] <= VALUE_OnOffThreshold) {
            const int64_t first = pattern[i];
            const int64_t second = pattern[i + 1];
            // Comparing against INT64_MAX - first avoids signed overflow in the sum, which is
            // capped instead. If either duration is negative, the second is taken alone.
            onOff[i] = first >= 0 && second >= 0
                           ? (second > INT64_MAX - first ? INT64_MAX : first + second)
                           : second;
            onOff[i + 1] = 0;
        }
    }
    return onOff;
}

bool VibrationBridge::HasVibrator() {
    if (vibrator == nullptr || javaRuntime == nullptr) {
        return false;
    }
    return javaRuntime->CallBoolean(vibrator, a::kHasVibrator, a::kBooleanResult);
}

// The API level is checked before the call because hasAmplitudeControl exists on Android's
// Vibrator only from API 26.
bool VibrationBridge::HasAmplitudeControl() {
    if (!HasVibrator() || !doesSupportVibrationEffect()) {
        return false;
    }
    return javaRuntime->CallBoolean(vibrator, a::kHasAmplitudeControl, a::kBooleanResult);
}

void VibrationBridge::Cancel() {
    if (!HasVibrator()) {
        return;
    }
    javaRuntime->CallVoid(vibrator, a::kCancel, a::kNoArguments);
    logAuto(DEBUG_CancelCalled, logLevel::Info);
}

void VibrationBridge::Disconnect() {
    // A bridge with its own runtime passes this test whenever it is connected, whatever runtime is
    // installed.
    if (javaRuntime != nullptr && javaRuntime == runtimeInUse()) {
        for (vornik::java::Handle handle : {vibrator, vibrationEffectClass}) {
            if (handle != nullptr) {
                javaRuntime->DeleteRef(handle, vornik::java::RefKind::Global);
            }
        }
    }
    vibrator = nullptr;
    vibrationEffectClass = nullptr;
    defaultAmplitude = 255;
    // Level 1 makes both support checks fail until the next connection reads the real one.
    ApiLevel = 1;
    isInitialized = false;
    javaRuntime = nullptr;
    PredefinedEffect = {};
}

vornik::java::Runtime* VibrationBridge::runtimeInUse() const {
    return _ownRuntime != nullptr ? _ownRuntime : vornik::java::JavaRuntime();
}

bool VibrationBridge::doesSupportVibrationEffect() const {
    return ApiLevel > 25;
}

bool VibrationBridge::doesSupportPredefinedEffect() const {
    return ApiLevel > 28;
}

void VibrationBridge::vibrateLegacy(int64_t milliseconds) {
    javaRuntime->CallVoid(vibrator, a::kVibrate, a::kVibrateMilliseconds, {milliseconds});
}

// The effect is a temporary reference that must outlive the vibrate call; it is released on
// return, also when the call throws.
void VibrationBridge::vibrateEffect(std::span<const int64_t> pattern,
                                    std::span<const int32_t> amplitudes, int32_t repeat) {
    const Ref effect = createEffect_Waveform(pattern, amplitudes, repeat);
    javaRuntime->CallVoid(vibrator, a::kVibrate, a::kVibrateEffect, {effect});
}

void VibrationBridge::vibrateEffect(std::span<const int64_t> pattern, int32_t repeat) {
    const Ref effect = createEffect_Waveform(pattern, repeat);
    javaRuntime->CallVoid(vibrator, a::kVibrate, a::kVibrateEffect, {effect});
}

Ref VibrationBridge::createEffect_Waveform(std::span<const int64_t> timings,
                                           std::span<const int32_t> amplitudes, int32_t repeat) {
    return javaRuntime->CallStaticObject(vibrationEffectClass, a::kCreateWaveform,
                                         a::kCreateWaveformWithAmplitudes,
                                         {timings, amplitudes, repeat});
}

Ref VibrationBridge::createEffect_Waveform(std::span<const int64_t> timings, int32_t repeat) {
    return javaRuntime->CallStaticObject(vibrationEffectClass, a::kCreateWaveform,
                                         a::kCreateWaveformTimingsOnly, {timings, repeat});
}

// A line passed as Disabled counts as Info. Info lines appear when LogLevel is Info or Warning,
// warning lines only at Warning, and neither at Disabled.
void VibrationBridge::logAuto(std::optional<std::string_view> text, logLevel level) const {
    if (!text) {
        return;
    }
    if (level == logLevel::Disabled) {
        level = logLevel::Info;
    }
    const std::string line = std::string(HEADER_Log) + std::string(*text);
    if (level == logLevel::Info && (LogLevel == logLevel::Info || LogLevel == logLevel::Warning)) {
        vornik::log::Info(line);
    } else if (level == logLevel::Warning && LogLevel == logLevel::Warning) {
        vornik::log::Warning(line);
    }
}

// Writes into the caller's storage: 0 becomes 1 and 300 becomes 255. A silent step thus reaches an
// amplitude waveform as 1, while the on/off threshold still counts it as off.
void VibrationBridge::clampAmplitudesArray(std::span<int32_t> amplitudes) {
    for (int32_t& amplitude : amplitudes) {
        amplitude = std::clamp(amplitude, VALUE_MinimumAmplitude, VALUE_MaximumAmplitude);
    }
}

// Ordinary outcomes such as an effect being played also go out at Warning level, so LogLevel Info
// hides them.
void VibrationBridge::logVibrate(std::string_view suffix) const {
    logAuto(std::string(HEADER_Vibrate) + std::string(suffix), logLevel::Warning);
}

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
