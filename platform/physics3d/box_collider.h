#pragma once

// A box: `size` along the object's local axes, scaled with the object.

#include <glm/vec3.hpp>

#include "platform/physics3d/collider.h"
#include "platform/scene_data/described.h"

namespace vornik::physics3d {

class BoxCollider : public scene_data::Described<BoxCollider, Collider> {
  public:
    // Full edge lengths; negative values count as their size, below 1e-4 as 1e-4.
    glm::vec3 size{1.0f};

    ColliderShape shape() const override { return ColliderShape::Box; }
    std::string TypeName() const override { return "BoxCollider"; }

    template <class D>
    static void Describe(D& d) {
        Collider::Describe(d);
        d.Field("size", &BoxCollider::size).Valid(0, kMaxSize);
    }
};

}  // namespace vornik::physics3d
