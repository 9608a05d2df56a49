#pragma once

// A row of collectable hammers. ChangeHammers visits the row and changes nothing: what a row
// should take from the material is not decided, and nothing calls it.

#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "runner/hammer_collectible_script.h"
#include "runner/hammer_so.h"

namespace vornik::runner {

class HammersRowScript : public scene_data::Described<HammersRowScript> {
  public:
    std::vector<engine::Ref<HammerCollectibleScript>> Hammers;

    void ChangeHammers(const HammerSO& /*hammer*/) {
        for ([[maybe_unused]] const engine::Ref<HammerCollectibleScript>& hammer : Hammers) {
        }
    }

    template <class D>
    static void Describe(D& d) {
        d.Field("Hammers", &HammersRowScript::Hammers);
    }

    std::string TypeName() const override { return "HammersRowScript"; }
};

}  // namespace vornik::runner
