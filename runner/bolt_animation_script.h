#pragma once

// Holds the bolt indicator's sprite objects for the scene data; no behaviour of its own.

#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"

namespace vornik::runner {

class BoltAnimationScript : public scene_data::Described<BoltAnimationScript> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> BoltSprites;

    template <class D>
    static void Describe(D& d) {
        d.Field("BoltSprites", &BoltAnimationScript::BoltSprites);
    }

    std::string TypeName() const override { return "BoltAnimationScript"; }
};

}  // namespace vornik::runner
