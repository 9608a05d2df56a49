#include "demos/interaction/texture_area.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "demos/interaction/player_material.h"
#include "platform/engine/engine.h"

namespace vornik::demos {

haptic_renderer::TextAssetRef TextureArea::HapticsMaterial() const {
    return PlayerMaterial(mobileHapticsTexture.Get(), materialIndex);
}

void TextureArea::RemapReferences(const engine::CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(mobileHapticsTexture);
}

void TextureArea::Awake() {
    Selectable::Awake();
    _rectTransform = GetComponent<ui::RectTransform>();
}

void TextureArea::OnDisable() {
    Selectable::OnDisable();
    StopRefresh();
}

void TextureArea::OnPointerDown(const engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (_refreshRoutine) {
        return;  // a second finger on a held area starts nothing
    }
    // Must come before StartRoutine: the first step runs inside the press and compares against
    // this point. With the finger still there it finds no travel and plays nothing, while a point
    // left from an earlier press would count as a stroke.
    if (const std::optional<glm::vec2> finger = FingerLocalPosition()) {
        _fingerLastPosition = *finger;
    }
    _refreshRoutine = StartRoutine(RefreshHaptics());
}

void TextureArea::OnPointerUp(const engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    StopRefresh();
}

void TextureArea::StopRefresh() {
    if (_refreshRoutine) {
        StopRoutine(_refreshRoutine);
        // Emptying the handle makes the area idle again; otherwise OnPointerDown would ignore the
        // next press.
        _refreshRoutine = {};
    }
}

engine::Routine TextureArea::RefreshHaptics() {
    if (!mobileHapticsTexture) {
        co_return;  // held until the release, but nothing is ever sampled
    }
    for (;;) {
        ComputeHaptics();
        // A wait of no time would end in the frame it began, which is the press frame for the
        // first step: a period of 0 (or less) means once per frame.
        if (refreshTime > 0.0f) {
            co_await engine::WaitSeconds{refreshTime};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

std::optional<glm::vec2> TextureArea::FingerScreenPosition() const {
    const auto touches = engine().input().touches();
    if (touches.empty()) {
        return std::nullopt;
    }
    return touches.front().position;
}

std::optional<glm::vec2> TextureArea::FingerLocalPosition() const {
    const ui::RectTransform* rect = _rectTransform.Get();
    const std::optional<glm::vec2> screen = FingerScreenPosition();
    if (rect == nullptr || !screen) {
        return std::nullopt;
    }
    const glm::vec3 local = rect->InverseTransformPoint(glm::vec3(*screen, 0.0f));
    return glm::vec2(local.x, local.y);
}

std::optional<float> TextureArea::StrokePosition01(const ui::Rect& rect, glm::vec2 from,
                                                   glm::vec2 to) {
    // Written as a negated greater-than so that a NaN distance is rejected too.
    if (!rect.Contains(to) || !(glm::distance(from, to) > 0.0f)) {
        return std::nullopt;
    }
    const glm::vec2 travel = to - from;
    // In a centred rect 200 wide and 100 high, a step from (0, 0) to (10, 25) is vertical and
    // gives (25 + 50) / 100 = 0.75; one to (30, 25) is horizontal and gives (30 + 100) / 200 =
    // 0.65.
    if (std::abs(travel.y) > std::abs(travel.x)) {
        return std::abs(to.y + rect.height * 0.5f) / rect.height;
    }
    return (to.x + rect.width * 0.5f) / rect.width;
}

void TextureArea::ComputeHaptics() {
    // The player is looked at again here: it may have been destroyed while the area was held.
    playback::MobileHapticsTexture* player = mobileHapticsTexture.Get();
    const ui::RectTransform* rect = _rectTransform.Get();
    const std::optional<glm::vec2> finger = FingerLocalPosition();
    if (player == nullptr || rect == nullptr || !finger) {
        return;
    }
    const std::optional<float> position01 =
        StrokePosition01(rect->rect(), _fingerLastPosition, *finger);
    if (!position01) {
        return;
    }
    // Moved only when a step plays, so a finger that leaves the rect and returns is measured from
    // the last point played.
    _fingerLastPosition = *finger;
    player->PlayTexture01(materialIndex, *position01);
}

}  // namespace vornik::demos
