#pragma once

// The shape a collider asks for now, in world units (its object's scale applied), and the Bullet
// shape made from it. The world keeps each collider's key from its last build and makes the
// Bullet shape again only when the key changes, so a step reads the collider's fields without
// allocating. Internal to the 3D physics module.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/physics3d/collider.h"

class btCollisionShape;

namespace vornik::physics3d {

class Rigidbody;

struct ShapeKey {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 dims{0.0f};  // box: half extents; sphere: radius; capsule: radius, half height, axis
    glm::vec3 center{0.0f};  // scaled
    bool trigger = false;
    Rigidbody* body = nullptr;  // the body the collider moves with; null when static
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// The collider's key as it stands, built into `body` (null: static). Extents below 1e-4 or not
// finite count as 1e-4, a non-finite scale as 1, a non-finite centre as none.
ShapeKey KeyOf(const Collider& collider, Rigidbody* body);
// The same with the object's lossy scale as read before (transform.h), so a step that knows the
// object did not move need not walk up its parents again.
ShapeKey KeyOf(const Collider& collider, Rigidbody* body, const glm::vec3& lossyScale);

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key);

}  // namespace vornik::physics3d
