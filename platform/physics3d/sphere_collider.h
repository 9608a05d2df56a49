#pragma once

// A sphere; its radius is scaled by the largest of the object's scale factors, so it stays round.

#include "platform/physics3d/collider.h"
#include "platform/scene_data/described.h"

namespace vornik::physics3d {

class SphereCollider : public scene_data::Described<SphereCollider, Collider> {
  public:
    // Negative counts as its size, below 1e-4 as 1e-4.
    float radius = 0.5f;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    std::string TypeName() const override { return "SphereCollider"; }

    template <class D>
    static void Describe(D& d) {
        Collider::Describe(d);
        d.Field("radius", &SphereCollider::radius, 0, 100).Valid(0, kMaxSize);
    }
};

}  // namespace vornik::physics3d
