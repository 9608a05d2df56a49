/*
 * Pointer events only flip a flag and value changes only store a number; Update joins the two into
 * one player call per frame.
 */
#include "demos/interaction/stiffness_slider.h"

namespace vornik::demos {

void StiffnessSlider::RemapReferences(const engine::CloneMap& map) {
    AHapticsSlider::RemapReferences(map);
    map.Remap(mobileHapticsStiffness);
}

void StiffnessSlider::OnValueChanged(float value) {
    _currentValue = value;
}

void StiffnessSlider::OnPointerDown(const engine::PointerEventData&) {
    _isInteracting = true;
}

void StiffnessSlider::OnPointerUp(const engine::PointerEventData&) {
    _isInteracting = false;
}

void StiffnessSlider::Update() {
    if (!_isInteracting) {
        return;
    }
    // Resolved on every frame of the hold, so a player set or lost meanwhile is noticed at once.
    if (playback::MobileHapticsStiffness* player = mobileHapticsStiffness.Get()) {
        player->PlayStiffness(MaterialIndex(), _currentValue);
    }
}

}  // namespace vornik::demos
