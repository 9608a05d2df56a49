#pragma once

// A stiffness slider that springs back: once released with a positive value, each frame moves
// the slider towards 0 by backSpeed × the frame's duration, never past 0. Setting the value
// makes the slider report it as a drag would, so _currentValue follows the return and the
// return stops at 0; nothing is felt meanwhile because the slider is not held. A new press stops
// the return where it is. A slider whose minimum is above 0 stops the return at its minimum
// (the slider clamps), and one released at a negative value does not move.
//
// It also tells the page which material it plays, so a material label can name it.

#include "demos/interaction/stiffness_slider.h"
#include "demos/shell/i_haptics_material.h"

namespace vornik::demos {

class ExtendedStiffnessSlider : public StiffnessSlider, public IHapticsMaterial {
  public:
    ExtendedStiffnessSlider() = default;
    ExtendedStiffnessSlider(const ExtendedStiffnessSlider& other)
        : StiffnessSlider(other), IHapticsMaterial(other), backSpeed(other.backSpeed) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<ExtendedStiffnessSlider>(*this);
    }

    // The asset of the material the slider plays, or null without a player or for an index
    // that names no loaded material.
    haptic_renderer::TextAssetRef HapticsMaterial() const override;

    // Slider-value units per second.
    float BackSpeed() const { return backSpeed; }
    void SetBackSpeed(float speed) { backSpeed = speed; }

    std::string TypeName() const override { return "ExtendedStiffnessSlider"; }

    template <class D>
    static void Describe(D& d) {
        StiffnessSlider::Describe(d);
        d.Field("backSpeed", &ExtendedStiffnessSlider::backSpeed, 0.0, 10.0);
    }

  protected:
    void Update() override;

  private:
    float backSpeed = 2;
};

}  // namespace vornik::demos
