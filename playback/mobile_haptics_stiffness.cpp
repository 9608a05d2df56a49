#include "playback/mobile_haptics_stiffness.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/play_notices.h"
#include "playback/round_to_even.h"

namespace vornik::playback {
namespace {
using haptic_renderer::BraskWrapper;
using Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;
}  // namespace

void MobileHapticsStiffness::PlayStiffness(std::int32_t index, float distance) {
    if (!SelectMaterial(_currentMaterial, index)) {
        return;
    }
    const float amplitude =
        BraskWrapper::GetStiffnessAmp(_currentMaterial->materialInfos.id, distance);
    if (renderThroughVibrator) {
        Render(amplitude);
    }
}

void MobileHapticsStiffness::Render(float amplitude) {
    const std::int32_t level = std::clamp(RoundToInt32(amplitude * 255.0f), 0, 255);
    const float now = engine().time().time();
    const std::uint64_t frame = engine().time().frameCount();
    // A press that was let go (a frame passed without a call) and whose burst has played out
    // leaves nothing felt: pressing the same depth again is felt again.
    const bool pressResumed = _calledInFrame && frame > *_calledInFrame + 1;
    _calledInFrame = frame;
    if (pressResumed && _renderedAt && now - *_renderedAt >= VALUE_BurstSteps * PATTERN_STEP) {
        _renderedAmplitude = 0;
    }
    if (std::abs(level - _renderedAmplitude) < VALUE_NoticeableStep) {
        return;
    }
    // Callers come once a frame; a second caller in the same frame (or a frame shorter than a
    // step) waits, and the change is sent by the first call a step later if it still holds.
    if (_renderedAt && now - *_renderedAt < PATTERN_STEP) {
        return;
    }
    _renderedAt = now;
    _renderedAmplitude = level;
    if (level < 1) {
        // A zero-amplitude waveform would be clamped to 1 by the bridge and still buzz.
        GenericAndroidHapticAbstraction::Cancel();
        return;
    }
    for (std::size_t i = 0; i < _burstTimings.size(); i += 2) {
        _burstTimings[i] = 0;
        _burstTimings[i + 1] = 5;
    }
    _burstAmplitudes.fill(level);
    if (_currentMaterial) {
        NotifyPlayed(*this, _currentMaterial->index, _currentMaterial->materialInfos,
                     PlayKind::Stiffness);
    }
    GenericAndroidHapticAbstraction::Vibrate(std::span<const std::int64_t>(_burstTimings),
                                             std::span<std::int32_t>(_burstAmplitudes), -1, false);
}

}  // namespace vornik::playback
