/*
 * Collects what code asks of a body between steps and leaves the motion to the world. Forces and
 * torques are summed by mode in separate fields, which the world takes up at its next step. A
 * velocity set here joins the same sums as a difference. Non-finite input is dropped first, since
 * one NaN would spoil a whole sum.
 */
#include "platform/physics3d/rigidbody.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/physics3d/physics_world.h"

namespace vornik::physics3d {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::OnEnable() {
    Physics(engine()).Add(*this);
}

void Rigidbody::OnDisable() {
    // Null outside a world, where there is nothing to leave.
    if (_world) {
        _world->Remove(*this);
    }
}

glm::vec3 Rigidbody::velocity() const {
    return _velocity;
}
glm::vec3 Rigidbody::angularVelocity() const {
    return _angularVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) {
        return;
    }
    // Applied at the next step as the change from the velocity the body has then.
    _velocityChange += velocity - _velocity;
    // Updated at once, so a second call measures from it: from 2, setting 5 then 1 adds 3 and −4,
    // a change of −1 in all.
    _velocity = velocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) {
        return;
    }
    _angularVelocityChange += velocity - _angularVelocity;
    _angularVelocity = velocity;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // A force dropped here is not kept, so a kinematic body must be made dynamic before the call.
    if (!Finite(force) || isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            _impulse += force;
            break;
        case ForceMode::VelocityChange:
            _velocityChange += force;
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque) || isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            _angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _angularVelocityChange += torque;
            break;
    }
}

void Rigidbody::AddExplosionForce(float strength, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(strength) || !Finite(position) || !std::isfinite(radius) || radius <= 0 ||
        !std::isfinite(upwardsModifier)) {
        return;
    }
    const glm::vec3 at = transform().position();
    const float distance = glm::length(at - position);
    // Written as a negation so that a NaN distance is turned away too.
    if (!(distance <= radius)) {
        return;
    }
    // With strength 100, radius 4, upwardsModifier 1 and the body 3 along x from the centre, the
    // direction is (3, 1, 0) / √10 and the size 100 × (1 − 3/4) = 25.
    const glm::vec3 from = position - glm::vec3(0, upwardsModifier, 0);
    const glm::vec3 away = at - from;
    const float length = glm::length(away);
    // Dividing by a length near 0 would give no usable direction.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0, 1, 0);
    AddForce(direction * (strength * (1 - distance / radius)), mode);
}

}  // namespace vornik::physics3d
