/*
 * Ties a car's body to its wheel with a Box2D wheel joint while the component is enabled. Enabling
 * only registers it with the physics world; Join creates the joint once both bodies exist, and
 * Leave destroys it. The motor settings are kept in the component and copied to a live joint, so
 * they can be set at any time and outlast the joint.
 */
#include "platform/physics2d/wheel_joint_2d.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include <box2d/box2d.h>

#include "platform/physics2d/physics_world_2d.h"

namespace vornik::physics2d {

WheelJoint2D::~WheelJoint2D() {
    // Still set only when OnDisable has not run since the last enabling.
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void WheelJoint2D::OnEnable() {
    _world = &engine().Service<PhysicsWorld2D>();
    _world->Add(*this);
}

void WheelJoint2D::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
        // Cleared only after Remove, because Leave needs the world to destroy the joint.
        _world = nullptr;
    }
}

// Returns without a joint, and without a message, while either body is missing; joined() then
// stays false. Leave must come before a second Join, as _joint is simply overwritten.
void WheelJoint2D::Join(PhysicsWorld2D& world) {
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* wheel = connectedBody.Get();
    if (own == nullptr || wheel == nullptr || own == wheel || own->body() == nullptr ||
        wheel->body() == nullptr) {
        return;
    }
    b2WheelJointDef definition;
    definition.bodyA = own->body();
    definition.bodyB = wheel->body();
    definition.localAnchorA = {anchor.x, anchor.y};
    definition.localAnchorB = {connectedAnchor.x, connectedAnchor.y};
    const float length = glm::length(axis);
    // Normalised by hand so that a zero axis becomes straight up and not a division by zero; (3,
    // 4) becomes (0.6, 0.8).
    const glm::vec2 direction = length > 0 ? axis / length : glm::vec2(0, 1);
    definition.localAxisA = {direction.x, direction.y};
    // Box2D asserts lower <= upper; a range written upside down is taken the right way up.
    definition.enableLimit = useLimits;
    definition.lowerTranslation = std::min(limits.min, limits.max);
    definition.upperTranslation = std::max(limits.min, limits.max);
    definition.enableMotor = _useMotor;
    definition.motorSpeed = _motor.motorSpeed;
    definition.maxMotorTorque = _motor.maxMotorTorque;
    // Uses the bodies' masses at this moment: 4 and 1 give a reduced mass of 0.8, and at 2 Hz a
    // stiffness of about 126.
    b2LinearStiffness(definition.stiffness, definition.damping, suspension.frequency,
                      suspension.dampingRatio, definition.bodyA, definition.bodyB);
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _joint = static_cast<b2WheelJoint*>(world.box2d().CreateJoint(&definition));
}

// Has to run before either body is destroyed, since Box2D destroys a body's joints with it and
// _joint would dangle. A second call does nothing.
void WheelJoint2D::Leave() {
    if (_joint != nullptr && _world != nullptr) {
        _world->box2d().DestroyJoint(_joint);
    }
    _joint = nullptr;
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
    _motor = motor;
    if (_joint != nullptr) {
        _joint->SetMotorSpeed(motor.motorSpeed);
        _joint->SetMaxMotorTorque(motor.maxMotorTorque);
    }
}

void WheelJoint2D::SetUseMotor(bool on) {
    _useMotor = on;
    if (_joint != nullptr) {
        _joint->EnableMotor(on);
    }
}

float WheelJoint2D::jointTranslation() const {
    return _joint != nullptr ? _joint->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::jointSpeed() const {
    return _joint != nullptr ? _joint->GetJointAngularSpeed() : 0.0f;
}

}  // namespace vornik::physics2d
