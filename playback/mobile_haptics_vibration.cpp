/*
 * Looks up a material's record, wraps the arrays it has as spans, tells the watchers and starts
 * the vibrator.
 */
#include "playback/mobile_haptics_vibration.h"

#include <optional>
#include <span>

#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/play_notices.h"

namespace vornik::playback {
namespace {
using Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;
}  // namespace

void MobileHapticsVibration::PlayVibration(std::int32_t index) {
    MaterialInfos infos;
    if (!GetMaterialInfos(index, infos)) {
        return;
    }
    // A missing array stays nullopt instead of turning into an empty span.
    std::optional<std::span<const std::int64_t>> durations;
    if (infos.timePattern) {
        durations = std::span<const std::int64_t>(*infos.timePattern);
    }
    std::optional<std::span<std::int32_t>> amplitudes;
    if (infos.pattern) {
        amplitudes = std::span<std::int32_t>(*infos.pattern);
    }
    // The notice precedes the bridge's clamping in place, so on a first play a watcher can still
    // see unclamped amplitudes.
    NotifyPlayed(*this, index, infos, PlayKind::Vibration);
    GenericAndroidHapticAbstraction::Vibrate(durations, amplitudes, -1, false);
}

}  // namespace vornik::playback
