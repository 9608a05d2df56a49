#pragma once

// The base of the components that turn the toolkit's slider on their own object into a haptic
// instrument: it makes the slider report continuous values and hands every new value to
// OnValueChanged while the component is enabled. What a value means (a pressing depth, a
// distance along a texture) is the subclass's business.
//
// The listener lives only between OnEnable and OnDisable, so values reported while the
// component is disabled are never seen and a re-enable never doubles the listener. An object
// without a slider is left alone: nothing is subscribed and the subclasses' frame steps that
// need the slider skip it.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/slider.h"

namespace vornik::demos {

class AHapticsSlider : public engine::Component {
  public:
    // The material's position in the player's list.
    std::int32_t MaterialIndex() const { return materialIndex; }
    void SetMaterialIndex(std::int32_t index) { materialIndex = index; }

    template <class D>
    static void Describe(D& d) {
        d.Field("materialIndex", &AHapticsSlider::materialIndex);
    }

  protected:
    AHapticsSlider() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The slider's new value, raised by a drag or by code setting it.
    virtual void OnValueChanged(float value) = 0;

    engine::Ref<ui::Slider> _slider;

  private:
    std::int32_t materialIndex = 0;
};

}  // namespace vornik::demos
