#pragma once

// A capsule: a cylinder with half spheres at its ends, standing along one of the object's local
// axes. `height` is the whole length, caps included; a height below twice the radius is a
// sphere. The radius scales with the larger of the two other axes' scale factors, the height
// with its own axis's.

#include "platform/physics3d/collider.h"
#include "platform/scene_data/described.h"

namespace vornik::physics3d {

class CapsuleCollider : public scene_data::Described<CapsuleCollider, Collider> {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    // The axis it stands along: 0 x, 1 y, 2 z.
    int direction = 1;

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    std::string TypeName() const override { return "CapsuleCollider"; }

    template <class D>
    static void Describe(D& d) {
        Collider::Describe(d);
        d.Field("radius", &CapsuleCollider::radius, 0, 100)
            .Valid(0, kMaxSize)
            .Field("height", &CapsuleCollider::height, 0, 100)
            .Valid(0, kMaxSize)
            .Field("direction", &CapsuleCollider::direction, 0, 2);
    }
};

}  // namespace vornik::physics3d
