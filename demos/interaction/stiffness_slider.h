#pragma once

// While a finger holds the slider, feels the slider's value as a pressing depth: every frame of
// the hold asks the stiffness player for the material's resistance at that depth, moved or not.
//
//     state     | entered by                       | each frame
//     ----------+----------------------------------+-------------------------------------------
//     released  | construction, a pointer up       | nothing
//     held      | a pointer down on the slider     | PlayStiffness(materialIndex, _currentValue)
//
// _currentValue is the value last reported by the slider (see AHapticsSlider); a release keeps
// it. No player: nothing is called and nothing is logged.

#include "demos/interaction/a_haptics_slider.h"
#include "platform/engine/clone_map.h"
#include "platform/engine/ref.h"
#include "playback/mobile_haptics_stiffness.h"

namespace vornik::demos {

class StiffnessSlider : public AHapticsSlider {
  public:
    StiffnessSlider() = default;
    // A copy keeps the settings and starts released.
    StiffnessSlider(const StiffnessSlider& other)
        : AHapticsSlider(other), mobileHapticsStiffness(other.mobileHapticsStiffness) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<StiffnessSlider>(*this);
    }
    void RemapReferences(const engine::CloneMap& map) override;

    playback::MobileHapticsStiffness* Handler() const { return mobileHapticsStiffness.Get(); }
    void SetHandler(playback::MobileHapticsStiffness* player) { mobileHapticsStiffness = player; }

    unsigned PointerEventMask() const override { return engine::kPointerDown | engine::kPointerUp; }
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    std::string TypeName() const override { return "StiffnessSlider"; }

    template <class D>
    static void Describe(D& d) {
        AHapticsSlider::Describe(d);
        d.Field("mobileHapticsStiffness", &StiffnessSlider::mobileHapticsStiffness);
    }

  protected:
    void Update() override;
    void OnValueChanged(float value) override;

    float _currentValue = 0;
    bool _isInteracting = false;

  private:
    engine::Ref<playback::MobileHapticsStiffness> mobileHapticsStiffness;
};

}  // namespace vornik::demos
