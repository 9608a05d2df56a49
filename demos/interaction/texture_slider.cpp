/*
 * Value changes only store the number; Update repeats it to the player every frame, so the player
 * gets a steady stream of distances.
 */
#include "demos/interaction/texture_slider.h"

namespace vornik::demos {

void TextureSlider::RemapReferences(const engine::CloneMap& map) {
    AHapticsSlider::RemapReferences(map);
    map.Remap(mobileHapticsTexture);
}

void TextureSlider::OnValueChanged(float value) {
    _sliderLastValue = value;
}

void TextureSlider::Update() {
    if (playback::MobileHapticsTexture* player = mobileHapticsTexture.Get()) {
        player->PlayTexture(MaterialIndex(), _sliderLastValue);
    }
}

}  // namespace vornik::demos
