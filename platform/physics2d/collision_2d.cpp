/*
 * Resolves a contact to one scene object, so a collider on a child part stands for its body's
 * object.
 */
#include "platform/physics2d/collision_2d.h"

#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace vornik::physics2d {

engine::SceneObject& Collision2D::gameObject() const {
    return _rigidbody != nullptr ? _rigidbody->object() : _collider->object();
}

}  // namespace vornik::physics2d
