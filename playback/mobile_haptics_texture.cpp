#include "playback/mobile_haptics_texture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/play_notices.h"
#include "playback/round_to_even.h"

namespace vornik::playback {
namespace {
using Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;
}  // namespace

void MobileHapticsTexture::PlayTexture01(std::int32_t index, float distance01) {
    if (!SelectMaterial(_currentMaterial, index)) {
        return;
    }
    const float distance = _currentMaterial->materialInfos.textureLength * distance01;
    PlayTexture(index, distance);
}

void MobileHapticsTexture::PlayTexture(std::int32_t index, float distance) {
    if (!SelectMaterial(_currentMaterial, index)) {
        return;
    }
    // The record stays put for the whole call: nothing below selects another material.
    const MaterialInfos& material = _currentMaterial->materialInfos;
    if (!(material.textureLength > 0.0f) || !material.globalPattern) {
        return;
    }
    const std::vector<std::int32_t>& gp = *material.globalPattern;
    const auto L = static_cast<std::int64_t>(gp.size());
    if (L < 2 || std::isnan(distance)) {
        return;
    }
    // Past either end the finger is taken to be at that end, so idx + 1 always names an entry.
    distance = std::clamp(distance, 0.0f, material.textureLength);

    const float fraction = distance / material.textureLength;
    const float position = fraction * static_cast<float>(L - 2);
    const auto idx = static_cast<std::int64_t>(RoundToEven(position));
    const float travelled = distance - _oldValue;
    const std::int32_t d = travelled >= 0.0f ? 1 : -1;

    const std::int32_t previousDirection = _oldDirection;
    _dir = d;
    _oldValue = distance;
    if (previousDirection != d) {
        // A turn: whatever still plays from the other way is left to be replaced, not cancelled.
        _inSubPattern = false;
        _oldDirection = d;
    } else if (_inSubPattern) {
        if (gp[idx + 1] > 0) {
            return;  // the stretch already sent plays on
        }
        GenericAndroidHapticAbstraction::Cancel();
        _inSubPattern = false;
    }
    if (gp[idx + 1] < 1) {
        return;
    }
    _inSubPattern = true;
    SendStretch(material, gp, idx, d);
}

void MobileHapticsTexture::SendStretch(const MaterialInfos& material,
                                       const std::vector<std::int32_t>& gp, std::int64_t idx,
                                       std::int32_t d) {
    const auto L = static_cast<std::int64_t>(gp.size());
    // Two entries at a time, stopping just before the first felt entry below 1. A scan that runs
    // off the end going forwards leaves end at idx, and nothing is played.
    std::int64_t end = idx;
    for (std::int64_t c = idx; c < L; c += 2 * d) {
        if (c + d < 0 || c + d >= L || gp[c + d] < 1) {
            end = c;
            break;
        }
    }
    const std::int64_t n = end > idx ? end - idx : idx - end;
    if (n < 1) {
        return;
    }

    _subPattern = std::vector<std::int32_t>(static_cast<std::size_t>(n));
    log::Info(std::to_string(n), Context());
    std::string text = (material.material ? material.material->name : std::string()) + "\n";
    for (std::int64_t k = 0; k < n; k += 2) {
        const std::int64_t p = idx + k * d;
        const std::int64_t felt = idx + (k + 1) * d;
        if (p < 0 || p >= L || felt < 0 || felt >= L) {
            break;  // cannot happen after the scan; kept so no read leaves the array
        }
        _subPattern[static_cast<std::size_t>(k)] = gp[static_cast<std::size_t>(p)];
        _subPattern[static_cast<std::size_t>(k + 1)] = gp[static_cast<std::size_t>(felt)];
        text += std::to_string(_subPattern[static_cast<std::size_t>(k + 1)]);
        text += ' ';
    }
    log::Info(text, Context());

    _timePattern = std::vector<std::int64_t>(static_cast<std::size_t>(n));
    for (std::size_t i = 1; i < _timePattern.size(); i += 2) {
        _timePattern[i] = 5;
    }
    if (_currentMaterial) {
        NotifyPlayed(*this, _currentMaterial->index, material, PlayKind::TextureStretch);
    }
    GenericAndroidHapticAbstraction::Vibrate(std::span<const std::int64_t>(_timePattern),
                                             std::span<std::int32_t>(_subPattern), -1, false);
}

}  // namespace vornik::playback
