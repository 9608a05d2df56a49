/*
 * Keeps a rigid body's settings in the component and mirrors them into a Box2D body, which exists
 * from the world's next Join until the component is removed. OnEnable only signs up; the step then
 * calls CreateBody and, once the colliders are on, ApplyMass. The setters for mass, gravity scale
 * and damping store their value for a body still to come, while velocities, torques and forces
 * given before there is a body are dropped. After each step the world asks KeepFinite whether the
 * pose may be written out.
 */
#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "platform/log/log.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/pose_2d.h"
#include "platform/scene_data/valid_range.h"

namespace vornik::physics2d {
namespace {

b2BodyType Box2DType(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    // Dynamic shares this exit with any value outside the enum.
    return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void Rigidbody2D::OnEnable() {
    _world = &engine().Service<PhysicsWorld2D>();
    _depth = 0;
    for (const engine::SceneObject* at = object().parent(); at != nullptr; at = at->parent()) {
        // A root object has depth 0, its grandchild 2. The world writes poses in this order, and
        // the count is taken only here.
        ++_depth;
    }
    _world->Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
        _world = nullptr;
    }
}

void Rigidbody2D::CreateBody(PhysicsWorld2D& world) {
    const Pose2D pose = ReadPose(transform());
    b2BodyDef definition;
    definition.type = Box2DType(_bodyType);
    definition.position = {pose.position.x, pose.position.y};
    definition.angle = pose.angle;
    definition.gravityScale = _gravityScale;
    definition.linearDamping = _linearDamping;
    definition.angularDamping = _angularDamping;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = world.box2d().CreateBody(&definition);
    // Recorded so that PosesIn does not read the starting pose as a move by code.
    _writtenStamp = transform().worldStamp();
    _previous = _current = pose;
    _massDirty = true;
}

void Rigidbody2D::DestroyBody() {
    if (_body == nullptr || _world == nullptr) {
        _body = nullptr;
        return;
    }
    // Cleared before Box2D destroys it: contact callbacks run during the calls below and should
    // find no body here.
    b2Body* body = std::exchange(_body, nullptr);
    // Its fixtures go with it (their colliders are told), its contacts end and its joints break.
    _world->box2d().DestroyBody(body);
    _world->ContactsEndedOutsideStep();
}

void Rigidbody2D::ApplyMass() {
    _massDirty = false;
    if (_body == nullptr || _body->GetType() != b2_dynamicBody) {
        return;
    }
    // Back to what the fixtures weigh, so repeated calls do not scale an already scaled inertia.
    // Shapes weighing 2 with inertia 0.5 and a set mass of 10 give a factor of 5 and an inertia of
    // 2.5.
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    const float mass = std::max(_mass, VALUE_MinimumMass);
    if (data.mass > 0) {
        // Inertia about the origin grows with the mass for the same shapes.
        data.I *= mass / data.mass;
    } else {
        // Without fixture mass there is nothing to scale from; at zero inertia Box2D does not turn
        // the body under a torque.
        data.I = 0;
        data.center.SetZero();
    }
    data.mass = mass;
    _body->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _bodyType = type;
    if (_body != nullptr) {
        _body->SetType(Box2DType(type));
        // SetType makes Box2D work the mass out from the fixtures again, so the set mass has to be
        // put back.
        _massDirty = true;
        ApplyMass();
    }
}

bool Rigidbody2D::KeepFinite() {
    if (_stopped) {
        return false;
    }
    const b2Vec2 at = _body->GetPosition();
    const b2Vec2 velocity = _body->GetLinearVelocity();
    const float spin = _body->GetAngularVelocity();
    if (at.IsValid() && velocity.IsValid() && std::isfinite(_body->GetAngle()) &&
        std::isfinite(spin) && velocity.Length() <= kMaxSpeed && std::abs(spin) <= kMaxSpeed) {
        return true;
    }
    // Taken out while its box is still finite: a NaN box in Box2D's tree would lose the contacts
    // of bodies nowhere near it.
    _stopped = true;
    // A body that is only too fast stays at its Box2D pose; the transform is used just when the
    // pose itself is lost.
    const bool finite = at.IsValid() && std::isfinite(_body->GetAngle());
    if (!finite) {
        // The transform still holds the last finite pose a step wrote.
        const Pose2D last = ReadPose(transform());
        _body->SetTransform({last.position.x, last.position.y}, last.angle);
    }
    _body->SetLinearVelocity({0, 0});
    _body->SetAngularVelocity(0);
    // Possible here because the world is no longer locked after the step. It takes the body out of
    // the collision tree and ends its contacts.
    _body->SetEnabled(false);
    log::Error(std::string(finite ? "the body's speed is past what a float can keep finite"
                                  : "the body's pose is no longer a finite number") +
                   "; it is stopped where it last was",
               Context());
    return false;
}

bool Rigidbody2D::Finite(const char* what, float x, float y) {
    if (std::isfinite(x) && std::isfinite(y)) {
        return true;
    }
    if (!_refusedWarned) {
        // One flag serves the whole component: a refused velocity also silences a later refused
        // torque.
        _refusedWarned = true;
        log::Error(std::string(what) + " is not a finite number; it is ignored (said once)",
                   Context());
    }
    return false;
}

namespace {

// The setters' check: a value the scene could not give either is refused, named.
bool Accepts(const Rigidbody2D& body, const char* field, float value, double min, double max) {
    if (const auto problem = scene_data::OutOfRange(value, {min, max})) {
        log::Error(std::string(field) + ": " + *problem + "; the body keeps its value",
                   body.Context());
        return false;
    }
    return true;
}

}  // namespace

void Rigidbody2D::SetMass(float mass) {
    if (!Accepts(*this, "mass", mass, 0, kMaxMass)) {
        return;
    }
    _mass = mass;
    if (_body != nullptr) {
        ApplyMass();
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Accepts(*this, "gravityScale", scale, -kMaxGravityScale, kMaxGravityScale)) {
        return;
    }
    _gravityScale = scale;
    if (_body != nullptr) {
        _body->SetGravityScale(scale);
    }
}

void Rigidbody2D::SetDamping(float linear, float angular) {
    // Both are checked before either is stored, so a bad angular value leaves the linear one as it
    // was too.
    if (!Accepts(*this, "linearDamping", linear, 0, kMaxDamping) ||
        !Accepts(*this, "angularDamping", angular, 0, kMaxDamping)) {
        return;
    }
    _linearDamping = linear;
    _angularDamping = angular;
    if (_body != nullptr) {
        _body->SetLinearDamping(linear);
        _body->SetAngularDamping(angular);
    }
}

glm::vec2 Rigidbody2D::position() const {
    if (_body == nullptr) {
        return ReadPose(transform()).position;
    }
    // The body's own pose, not the transform's, which may show a blend between two steps.
    const b2Vec2 at = _body->GetPosition();
    return {at.x, at.y};
}

glm::vec2 Rigidbody2D::velocity() const {
    if (_body == nullptr) {
        return glm::vec2(0);
    }
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (_body != nullptr && Finite("the velocity", velocity.x, velocity.y)) {
        _body->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody2D::angularVelocity() const {
    return _body != nullptr ? _body->GetAngularVelocity() : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond) {
    if (_body != nullptr && Finite("the angular velocity", radiansPerSecond, 0)) {
        _body->SetAngularVelocity(radiansPerSecond);
    }
}

void Rigidbody2D::AddTorque(float torque) {
    if (_body != nullptr && Finite("the torque", torque, 0)) {
        // Wakes a sleeping body. Box2D clears torques and forces after a step, so a steady push
        // has to be given again on each fixed step.
        _body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::AddForce(glm::vec2 force) {
    if (_body != nullptr && Finite("the force", force.x, force.y)) {
        _body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

}  // namespace vornik::physics2d
