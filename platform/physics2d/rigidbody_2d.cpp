#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/pose_2d.h"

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
    _writtenStamp = transform().worldStamp();
    _previous = _current = pose;
    _massDirty = true;
}

void Rigidbody2D::DestroyBody() {
    if (_body == nullptr || _world == nullptr) {
        _body = nullptr;
        return;
    }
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
    _body->ResetMassData();
    b2MassData data;
    _body->GetMassData(&data);
    const float mass = std::max(_mass, VALUE_MinimumMass);
    if (data.mass > 0) {
        // Inertia about the origin grows with the mass for the same shapes.
        data.I *= mass / data.mass;
    } else {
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
        _massDirty = true;
        ApplyMass();
    }
}

void Rigidbody2D::SetMass(float mass) {
    _mass = mass;
    if (_body != nullptr) {
        ApplyMass();
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body != nullptr) {
        _body->SetGravityScale(scale);
    }
}

void Rigidbody2D::SetDamping(float linear, float angular) {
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
    if (_body != nullptr) {
        _body->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody2D::angularVelocity() const {
    return _body != nullptr ? _body->GetAngularVelocity() : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond) {
    if (_body != nullptr) {
        _body->SetAngularVelocity(radiansPerSecond);
    }
}

void Rigidbody2D::AddTorque(float torque) {
    if (_body != nullptr) {
        _body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::AddForce(glm::vec2 force) {
    if (_body != nullptr) {
        _body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

}  // namespace vornik::physics2d
