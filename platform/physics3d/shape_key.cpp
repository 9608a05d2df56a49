/*
 * Turns a collider's fields and its object's scale into a comparable key in world units, and
 * builds the matching Bullet shape from such a key. Sizes are scaled by kind, then held to the
 * largest size allowed, so that whatever reaches the shape factory is already bounded. The meaning
 * of the three dims depends on the kind, so both halves must agree on it.
 */
#include "platform/physics3d/shape_key.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "platform/log/log.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/bullet_math.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/sphere_collider.h"

namespace vornik::physics3d {

ShapeKey KeyOf(const Collider& collider, Rigidbody* body) {
    return KeyOf(collider, body, collider.transform().lossyScale());
}

ShapeKey KeyOf(const Collider& collider, Rigidbody* body, const glm::vec3& lossyScale) {
    ShapeKey key;
    key.kind = collider.shape();
    key.trigger = collider.isTrigger;
    key.body = body;
    // Sizes use the absolute scale, so a mirrored object keeps positive extents. The centre below
    // uses the signed one and is mirrored with it: centre x 0.5 at scale −2 lands at −1.
    glm::vec3 scale = glm::abs(lossyScale);
    if (!Finite(scale)) {
        scale = glm::vec3(1.0f);
    }
    key.center = Finite(collider.center) ? collider.center * lossyScale : glm::vec3(0.0f);
    switch (key.kind) {
        case ColliderShape::Box: {
            const glm::vec3 size = static_cast<const BoxCollider&>(collider).size;
            // Bullet's box takes half extents: size 2 at scale 3 gives 3.
            key.dims = {Extent(size.x * scale.x) / 2, Extent(size.y * scale.y) / 2,
                        Extent(size.z * scale.z) / 2};
            break;
        }
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider&>(collider).radius;
            // Radius 0.5 at scale (1, 3, 2) gives 1.5.
            key.dims = {Extent(r * std::max({scale.x, scale.y, scale.z})), 0, 0};
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = std::clamp(capsule.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; for
            // direction 1 (y) these are z and x.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = Extent(capsule.radius * across);
            const float height = Extent(capsule.height * scale[axis]);
            // The caps are taken off the half height: height 2 and radius 0.5 leave 0.5. A capsule
            // no taller than its two caps gets 0 and becomes a ball.
            key.dims = {radius, std::max(0.0f, height / 2 - radius), static_cast<float>(axis)};
            break;
        }
    }
    // Past this Bullet's bounding boxes overflow; a shape made that large by its object's scale
    // is held to it, once said.
    constexpr float kMax = static_cast<float>(Collider::kMaxSize);
    const glm::vec3 dims = glm::min(key.dims, glm::vec3(kMax));
    const glm::vec3 center = glm::clamp(key.center, glm::vec3(-kMax), glm::vec3(kMax));
    // The flag lives on the collider, so a shape that stays too large from step to step is
    // reported once and not on each rebuild of its key.
    if (dims != key.dims || center != key.center) {
        if (!collider._clampWarned) {
            collider._clampWarned = true;
            log::Warning("the shape, scaled by its object, is larger than " +
                             std::to_string(static_cast<int>(kMax)) +
                             " m or lies farther than that from its object; it is held to it",
                         collider.Context());
        }
        // The held values go into the key itself, so a scale that keeps growing past the limit
        // gives equal dims and does not ask for a new shape.
        key.dims = dims;
        key.center = center;
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    switch (key.kind) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBt(key.dims));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(key.dims.x);
        case ColliderShape::Capsule: {
            // Bullet counts a capsule's height between the centres of its caps, so the stored half
            // is doubled and the radius is not added.
            const float radius = key.dims.x, height = 2 * key.dims.y;
            switch (static_cast<int>(key.dims.z)) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(radius, height);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(radius, height);
                default:
                    return std::make_unique<btCapsuleShape>(radius, height);
            }
        }
    }
    // Reached only if kind holds none of the enumerators; the caller still gets a shape, not null.
    return std::make_unique<btSphereShape>(kSmallest);
}

}  // namespace vornik::physics3d
