#pragma once

// The shape a scene object takes in the 3D world. A collider belongs to the Rigidbody on its own
// object or on the nearest ancestor that has one, and then moves with that body; without one it
// is static and follows its object's transform before every step (moving a static collider from
// code is allowed, it is only not pushed by anything).
//
// A trigger pushes nothing and reports overlaps instead: after each step, every pair of a trigger
// and another collider that touch, at least one of them on a rigid body, is compared with the
// pairs of the step before. A new pair calls OnTriggerEnter(other) and a pair that no longer
// touches OnTriggerExit(other) on the components of each side's object and, when different, of
// the object carrying that side's rigid body, enabled or not. Colliders of one rigid body never
// pair with each other.
//
// A collider is in the world while it is enabled and its object effectively active. Disabling it,
// deactivating its object or destroying it ends its overlaps at once: each open pair is closed
// with OnTriggerExit before the collider leaves (to components not being destroyed themselves),
// so every enter is matched by one exit. Its fields may change at any time; the world reads them
// before the next step.

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace vornik::physics3d {

class Rigidbody;
class PhysicsWorld;
struct ShapeKey;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public engine::Component {
  public:
    // The largest size, radius, height or centre part a scene may give, and a shape may reach
    // once scaled (metres; docs/input-limits.md): past it Bullet's bounding boxes overflow and
    // the shape collides with nothing, or its bodies turn NaN.
    static constexpr double kMaxSize = 100000;

    // The shape's centre in the object's local space (scaled with the object).
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    virtual ColliderShape shape() const = 0;

    // What a contact tells of the other side: its object (object()) and that object's tag.
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // The body that moves this collider: the Rigidbody on its object or its nearest ancestor
    // with one; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    template <class D>
    static void Describe(D& d) {
        d.Field("center", &Collider::center)
            .Valid(-kMaxSize, kMaxSize)
            .Field("isTrigger", &Collider::isTrigger);
    }

  protected:
    Collider() = default;
    Collider(const Collider& other) = default;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend ShapeKey KeyOf(const Collider& collider, Rigidbody* body, const glm::vec3& lossyScale);

    mutable bool _clampWarned = false;  // its scaled shape was held to kMaxSize, and said so
    PhysicsWorld* _world = nullptr;     // set while the collider is in a world
};

}  // namespace vornik::physics3d
