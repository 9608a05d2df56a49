/*
 * Lets a collider join its engine's world when enabled and leave it when disabled, and finds the
 * moving body by climbing the hierarchy.
 */
#include "platform/physics3d/collider.h"

#include "platform/engine/engine.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"

namespace vornik::physics3d {

const std::string& Collider::tag() const {
    return object().tag;
}

bool Collider::CompareTag(std::string_view tag) const {
    return object().CompareTag(tag);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at its own object, so a body there wins over one on a parent.
    for (engine::SceneObject* at = &object(); at; at = at->parent()) {
        if (Rigidbody* body = at->GetComponent<Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    Physics(engine()).Add(*this);
}

void Collider::OnDisable() {
    if (_world) {
        _world->Remove(*this);
    }
}

}  // namespace vornik::physics3d
