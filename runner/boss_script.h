#pragma once

// Marks the boss in the scene data; no fields, no behaviour.

#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class BossScript : public scene_data::Described<BossScript> {
  public:
    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "BossScript"; }
};

}  // namespace vornik::runner
