#pragma once

// Turns the button on its object into a haptic trigger: each click plays one material of a
// vibration player, by index, once. Several buttons may share one player. Through
// IHapticsMaterial the page learns which material it is (a MaterialNameDisplayer on the same
// object shows its name). Without a player, or with an index naming no loaded material, clicks
// play nothing and HapticsMaterial is null; nothing is logged.

#include <cstdint>

#include "demos/shell/i_haptics_material.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/button.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::demos {

class VibrationButton : public scene_data::Described<VibrationButton>, public IHapticsMaterial {
  public:
    engine::Ref<playback::MobileHapticsVibration> mobileHapticsVibration;
    std::int32_t materialIndex = 0;

    // The material a click plays, looked up anew on each call.
    haptic_renderer::TextAssetRef HapticsMaterial() const override;

    template <class D>
    static void Describe(D& d) {
        d.Field("mobileHapticsVibration", &VibrationButton::mobileHapticsVibration)
            .Field("materialIndex", &VibrationButton::materialIndex);
    }
    std::string TypeName() const override { return "VibrationButton"; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The click handler.
    void Vibrate();

    engine::Ref<ui::Button> _button;  // on this object only
};

}  // namespace vornik::demos
