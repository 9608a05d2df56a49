#pragma once

// A score marker along the boss's slide path (tag "Score"): the score shown when the boss
// reaches it.

#include <cstdint>
#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class FinishTriggerScript : public scene_data::Described<FinishTriggerScript> {
  public:
    std::int32_t Score = 0;

    template <class D>
    static void Describe(D& d) {
        d.Field("Score", &FinishTriggerScript::Score);
    }

    std::string TypeName() const override { return "FinishTriggerScript"; }
};

}  // namespace vornik::runner
