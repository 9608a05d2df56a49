#pragma once

// The runner's second collider: the contacts with pickups, enemies and blades, dispatched by the
// touched object's tag. Each tag is tested on its own, in this order:
//
//     tag       | effect
//     ----------+---------------------------------------------------------------------------
//     "Hammer"  | the hammer controller collects the touched hammer, which then disappears
//               | (its renderers off, its collider kept), matching or not
//     "Enemy"   | the runner stops at the touched group (the smash)
//     "Crystal" | the panel counts and stores one more crystal, the controller confirms it,
//               | the crystal is destroyed
//     "Die"     | the hammer controller's death
//
// An object tagged "Hammer" or "Enemy" without the component that goes with the tag is a fault
// of the scene data: the contact ends there, without effect, and no later tag is tested.

#include <string>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "runner/hammer_controller_script.h"
#include "runner/player_controller_script.h"

namespace vornik::runner {

class CrystalsPanelScript;

class PlayerTriggerScript : public scene_data::Described<PlayerTriggerScript> {
  public:
    engine::Ref<HammerControllerScript> HammerController;
    engine::Ref<PlayerControllerScript> PlayerController;
    engine::Ref<CrystalsPanelScript> Crystals;  // found at creation

    void OnTriggerEnter(physics3d::Collider& other) override;

    template <class D>
    static void Describe(D& d) {
        d.Field("HammerController", &PlayerTriggerScript::HammerController)
            .Field("PlayerController", &PlayerTriggerScript::PlayerController);
    }

    std::string TypeName() const override { return "PlayerTriggerScript"; }

  protected:
    void Awake() override;
};

}  // namespace vornik::runner
