#include "demos/interaction/a_haptics_slider.h"

namespace vornik::demos {

void AHapticsSlider::Awake() {
    _slider = GetComponent<ui::Slider>();
    if (ui::Slider* slider = _slider.Get()) {
        slider->SetWholeNumbers(false);
    }
}

void AHapticsSlider::OnEnable() {
    // Through the virtual member, so the concrete slider's OnValueChanged receives the values.
    if (ui::Slider* slider = _slider.Get()) {
        slider->onValueChanged.Subscribe(this, &AHapticsSlider::OnValueChanged);
    }
}

void AHapticsSlider::OnDisable() {
    if (ui::Slider* slider = _slider.Get()) {
        slider->onValueChanged.Unsubscribe(this, &AHapticsSlider::OnValueChanged);
    }
}

}  // namespace vornik::demos
