#pragma once

// A body of the 2D world on its scene object. Colliders on the object or its descendants (down to
// the next rigid body) become its fixtures. Its mass is the scene's value exactly, whatever its
// shapes; their shapes only spread it (the rotational inertia). Dynamic bodies fall and are pushed;
// kinematic ones move only by their velocity; static ones never move by themselves. A pose written
// to the transform by code is taken by the body before the next step (physics_world_2d.h).
//
// Settings written while the body is in the world apply at once; the body's motion (velocity,
// angular velocity) reads and writes the world's body, and reads zero before the body has joined.

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "platform/physics2d/pose_2d.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/enum_names.h"

class b2Body;

namespace vornik::physics2d {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
inline constexpr scene_data::EnumName<RigidbodyType2D> kRigidbodyType2DNames[] = {
    {"Dynamic", RigidbodyType2D::Dynamic},
    {"Kinematic", RigidbodyType2D::Kinematic},
    {"Static", RigidbodyType2D::Static}};
constexpr std::span<const scene_data::EnumName<RigidbodyType2D>> EnumNames(RigidbodyType2D) {
    return kRigidbodyType2DNames;
}

// What the object's transform shows between steps. With Interpolate, after each frame's steps
// the transform shows the body's pose blended from the last two steps by the time the frame is
// past the last one (a fraction of the fixed step): it moves on every frame, one step behind the
// body, which keeps its own pose; code moving the transform still moves the body (a teleport,
// from which the blending starts afresh). Inside the steps and their contacts the transform
// holds the body's pose, as without.
enum class RigidbodyInterpolation2D { None, Interpolate };
inline constexpr scene_data::EnumName<RigidbodyInterpolation2D> kRigidbodyInterpolation2DNames[] = {
    {"None", RigidbodyInterpolation2D::None},
    {"Interpolate", RigidbodyInterpolation2D::Interpolate}};
constexpr std::span<const scene_data::EnumName<RigidbodyInterpolation2D>> EnumNames(
    RigidbodyInterpolation2D) {
    return kRigidbodyInterpolation2DNames;
}

class Rigidbody2D : public scene_data::Described<Rigidbody2D> {
  public:
    // The smallest mass a body takes (a scene value at or below zero becomes it).
    static constexpr float VALUE_MinimumMass = 0.0001f;
    // What the scene and the setters may give (docs/input-limits.md); a setter given a value
    // outside (or not finite) logs an error and keeps the value it had.
    static constexpr double kMaxMass = 1e6;
    static constexpr double kMaxGravityScale = 1000;
    static constexpr double kMaxDamping = 1000;
    // A body faster than this (m/s, or rad/s turning) after a step is stopped (KeepFinite): far
    // past anything Box2D moves (at most 2 m a step), and short of the next step's overflow.
    static constexpr float kMaxSpeed = 1e15f;

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    float mass() const { return _mass; }
    void SetMass(float mass);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    float linearDamping() const { return _linearDamping; }
    float angularDamping() const { return _angularDamping; }
    void SetDamping(float linear, float angular);
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;

    // Where the body is in the world (its transform's before it joins); with interpolation the
    // transform shows a pose up to a step behind it.
    glm::vec2 position() const;
    // World units per second; radians per second, counter-clockwise positive.
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);
    // For the coming step (Box2D clears forces after each step); counter-clockwise positive.
    void AddTorque(float torque);
    void AddForce(glm::vec2 force);

    // The body in the world; null before it joins and after it leaves.
    b2Body* body() const { return _body; }

    std::string TypeName() const override { return "Rigidbody2D"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("bodyType", &Rigidbody2D::_bodyType)
            .Field("mass", &Rigidbody2D::_mass, 0.01, 100)
            .Valid(0, kMaxMass)
            .Field("gravityScale", &Rigidbody2D::_gravityScale, -2, 4)
            .Valid(-kMaxGravityScale, kMaxGravityScale)
            .Field("linearDamping", &Rigidbody2D::_linearDamping, 0, 10)
            .Valid(0, kMaxDamping)
            .Field("angularDamping", &Rigidbody2D::_angularDamping, 0, 10)
            .Valid(0, kMaxDamping)
            .Field("interpolation", &Rigidbody2D::interpolation);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld2D;
    friend class Collider2D;

    void CreateBody(PhysicsWorld2D& world);
    // After a step: true while the body's pose and motion are finite and below kMaxSpeed. A
    // body past that (forces beyond the floats' range) is stopped for good, taken out of the
    // simulation so it touches nothing more, and reported once; its transform keeps its last
    // finite pose.
    bool KeepFinite();
    // True when both are finite; else logs once that `what` was ignored.
    bool Finite(const char* what, float x, float y);
    void DestroyBody();
    // Mass data from the fixtures at density 1, scaled to the body's mass.
    void ApplyMass();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1;
    float _gravityScale = 1;
    float _linearDamping = 0;
    float _angularDamping = 0.05f;

    PhysicsWorld2D* _world = nullptr;  // while registered
    b2Body* _body = nullptr;
    bool _massDirty = true;
    bool _stopped = false;        // by KeepFinite
    bool _refusedWarned = false;  // a non-finite force or velocity was ignored and said
    int _depth = 0;               // ancestors of the object, for writing poses parents first
    // The transform's world stamp as the last step left it (transform.h): while it reads the
    // same, nothing moved the object since, and the body need not be placed again.
    std::uint64_t _writtenStamp = 0;
    // The body's pose after the step before the last and after the last (interpolation).
    Pose2D _previous, _current;
    bool _moved = false;  // by code since the last step, as the last interpolation found it
};

}  // namespace vornik::physics2d
