#pragma once

// Marks the runner's body collider in the scene data; no fields, no behaviour.

#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class PlayerColliderScript : public scene_data::Described<PlayerColliderScript> {
  public:
    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "PlayerColliderScript"; }
};

}  // namespace vornik::runner
