#pragma once

// A hammer block's list of its collectable hammers, gathered at creation (active ones only).
// Nothing reads it.

#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "runner/hammer_collectible_script.h"

namespace vornik::runner {

class HammerRenderersScript : public scene_data::Described<HammerRenderersScript> {
  public:
    std::vector<engine::Ref<HammerCollectibleScript>> Hammers;

    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "HammerRenderersScript"; }

  protected:
    void Awake() override {
        Hammers.clear();
        for (HammerCollectibleScript* hammer : GetComponentsInChildren<HammerCollectibleScript>()) {
            Hammers.emplace_back(hammer);
        }
    }
};

}  // namespace vornik::runner
