/*
 * Ties the click subscription to the enabled state: Awake finds the button, OnEnable and OnDisable
 * add and remove the same handler, and a click passes materialIndex to the player.
 */
#include "demos/interaction/vibration_button.h"

#include "demos/interaction/player_material.h"
#include "platform/engine/scene_object.h"

namespace vornik::demos {

void VibrationButton::Awake() {
    _button = GetComponent<ui::Button>();
}

void VibrationButton::OnEnable() {
    if (ui::Button* button = _button.Get()) {
        button->onClick.Subscribe(this, &VibrationButton::Vibrate);
    }
}

void VibrationButton::OnDisable() {
    // Looked up again because the button may be gone by now, which leaves nothing to unsubscribe.
    if (ui::Button* button = _button.Get()) {
        button->onClick.Unsubscribe(this, &VibrationButton::Vibrate);
    }
}

void VibrationButton::Vibrate() {
    if (playback::MobileHapticsVibration* player = mobileHapticsVibration.Get()) {
        player->PlayVibration(materialIndex);
    }
}

haptic_renderer::TextAssetRef VibrationButton::HapticsMaterial() const {
    return PlayerMaterial(mobileHapticsVibration.Get(), materialIndex);
}

}  // namespace vornik::demos
