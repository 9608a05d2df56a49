#pragma once

// What a 2D contact hands to the components it concerns. Seen from the receiving side: collider
// and rigidbody are the other party's, otherCollider and otherRigidbody the receiver's own (its
// rigid body may sit on an ancestor). Valid during the callback only.

#include <span>

#include <glm/vec2.hpp>

namespace vornik::engine {
class SceneObject;
}

namespace vornik::physics2d {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    glm::vec2 point{0};   // world units
    glm::vec2 normal{0};  // unit, pointing away from the other collider
};

class Collision2D {
  public:
    Collision2D(Collider2D& collider, Rigidbody2D* rigidbody, Collider2D& otherCollider,
                Rigidbody2D* otherRigidbody, std::span<const ContactPoint2D> contacts)
        : _collider(&collider),
          _rigidbody(rigidbody),
          _otherCollider(&otherCollider),
          _otherRigidbody(otherRigidbody),
          _contacts(contacts) {}

    Collider2D& collider() const { return *_collider; }
    // The other collider's rigid body (on its object or an ancestor) when the contact happened;
    // null for a static collider.
    Rigidbody2D* rigidbody() const { return _rigidbody; }
    Collider2D& otherCollider() const { return *_otherCollider; }
    Rigidbody2D* otherRigidbody() const { return _otherRigidbody; }
    // The other party as an object: its rigid body's object when it has one, else its collider's.
    engine::SceneObject& gameObject() const;
    // Where the shapes touched when the contact began; empty for an ending contact.
    std::span<const ContactPoint2D> contacts() const { return _contacts; }

  private:
    Collider2D* _collider;
    Rigidbody2D* _rigidbody;
    Collider2D* _otherCollider;
    Rigidbody2D* _otherRigidbody;
    std::span<const ContactPoint2D> _contacts;
};

}  // namespace vornik::physics2d
