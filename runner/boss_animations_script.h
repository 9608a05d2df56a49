#pragma once

// Sits on the boss. Every trigger contact of the boss vibrates (index 1), whatever it touched; a
// score marker ("Score") shows its score, so as the boss slides the score shown is the last
// marker's reached. TurnOffBlast is for the boss's clip events.

#include <cstdint>
#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::runner {

class FinishScoreScript;

class BossAnimationsScript : public scene_data::Described<BossAnimationsScript> {
  public:
    static constexpr std::int32_t VALUE_ContactVibration = 1;

    engine::Ref<engine::SceneObject> Blast;
    engine::Ref<FinishScoreScript> FinishScore;             // found at creation
    engine::Ref<playback::MobileHapticsVibration> Haptics;  // any player of the scene

    void TurnOffBlast();

    void OnTriggerEnter(physics3d::Collider& other) override;

    template <class D>
    static void Describe(D& d) {
        d.Field("Blast", &BossAnimationsScript::Blast)
            .Operation("TurnOffBlast", &BossAnimationsScript::TurnOffBlast);
    }

    std::string TypeName() const override { return "BossAnimationsScript"; }

  protected:
    void Awake() override;
};

}  // namespace vornik::runner
