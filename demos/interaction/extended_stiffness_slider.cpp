/*
 * Adds a timed return to zero on top of the base slider, and looks up the material that the
 * slider's player uses.
 */
#include "demos/interaction/extended_stiffness_slider.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace vornik::demos {

haptic_renderer::TextAssetRef ExtendedStiffnessSlider::HapticsMaterial() const {
    const playback::MobileHapticsStiffness* player = Handler();
    if (player == nullptr) {
        return nullptr;
    }
    playback::AMobileHapticsReader::MaterialInfos infos;
    if (!player->GetMaterialInfos(MaterialIndex(), infos)) {
        return nullptr;
    }
    return infos.material;
}

void ExtendedStiffnessSlider::Update() {
    StiffnessSlider::Update();
    ui::Slider* slider = _slider.Get();
    // Written as a negated comparison, the test also stops on a NaN value.
    if (slider == nullptr || _isInteracting || !(_currentValue > 0.0f)) {
        return;
    }
    const float step = backSpeed * engine().time().deltaTime();
    // With the default backSpeed and a dt of 0.02 the step is 0.04, so a slider at 0.03 lands on
    // 0, not on -0.01.
    slider->SetValue(std::max(slider->value() - step, 0.0f));
}

}  // namespace vornik::demos
