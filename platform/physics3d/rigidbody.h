#pragma once

// Puts its object under the 3D physics world's control. A dynamic body (isKinematic false) is
// moved by gravity, forces and contacts, and after every step its object's world pose is set
// from the body's; moving the object from code between steps moves the body there (a teleport).
// A kinematic body is moved by its object's transform only, read before every step; it pushes
// dynamic bodies and takes part in triggers, and forces do nothing to it.
//
// Its shape is made of the solid (non-trigger) colliders on its object and on descendants that
// have no Rigidbody of their own. The settings below are public fields, read by the world before
// each step, so a change (a ragdoll part turned dynamic in a contact callback) takes effect at
// the next step, together with the forces added since the last one.
//
// Drag works as game engines define it: after the forces of a step, the velocity is multiplied
// by max(0, 1 − drag × dt), the angular velocity likewise by angularDrag.

#include <span>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/physics3d/force_mode.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/enum_names.h"

namespace vornik::physics3d {

// What a dynamic body's object shows between steps. With Interpolate, after each frame's steps
// its transform shows the body's pose blended from the last two steps by the time the frame is
// past the last one (a fraction of the fixed step): it moves on every frame, one step behind the
// body, which keeps its own pose; code moving the transform still moves the body (a teleport,
// from which the blending starts afresh). Inside the steps and their contacts the transform
// holds the body's pose, as without. Kinematic bodies show what their transforms are given.
enum class RigidbodyInterpolation { None, Interpolate };
inline constexpr scene_data::EnumName<RigidbodyInterpolation> kRigidbodyInterpolationNames[] = {
    {"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}};
constexpr std::span<const scene_data::EnumName<RigidbodyInterpolation>> EnumNames(
    RigidbodyInterpolation) {
    return kRigidbodyInterpolationNames;
}

class BulletWorld;
class PhysicsWorld;

class Rigidbody : public scene_data::Described<Rigidbody> {
  public:
    // Kilograms; below 1e-7 (or not finite) counts as 1e-7.
    float mass = 1.0f;
    // Per second; negative counts as 0.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // World units per second. Kinematic bodies report the velocity their transform's motion gave
    // them in the last step.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // Adds to what acts on the body at the next step (force_mode.h); nothing on a kinematic
    // body. Non-finite values are ignored.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // An explosion at `position`: a body whose position lies within `radius` gets
    // strength × (1 − distance / radius) along the direction from the centre to the body, the
    // centre lowered by upwardsModifier for the direction only (so bodies are thrown up as well
    // as out); at the centre itself the direction is straight up. Outside the radius, or with a
    // radius ≤ 0, nothing. The distance is measured when this is called.
    void AddExplosionForce(float strength, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // What a scene may give (docs/input-limits.md).
    static constexpr double kMaxMass = 1e6;
    static constexpr double kMaxDrag = 1e6;

    std::string TypeName() const override { return "Rigidbody"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("mass", &Rigidbody::mass, 0.001, 1000)
            .Valid(0, kMaxMass)
            .Field("drag", &Rigidbody::drag, 0, 10)
            .Valid(0, kMaxDrag)
            .Field("angularDrag", &Rigidbody::angularDrag, 0, 10)
            .Valid(0, kMaxDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("interpolation", &Rigidbody::interpolation);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class BulletWorld;

    PhysicsWorld* _world = nullptr;  // set while the body is in a world
    // What was added since the last step, by mode (force_mode.h), in world axes.
    glm::vec3 _force{0.0f}, _acceleration{0.0f}, _impulse{0.0f}, _velocityChange{0.0f};
    glm::vec3 _torque{0.0f}, _angularAcceleration{0.0f}, _angularImpulse{0.0f},
        _angularVelocityChange{0.0f};
    // Read back from the world after each step (what velocity() answers outside a world).
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    // Its pose or motion stopped being finite after a step: it stays where it last was, still,
    // for good, so the NaN reaches nothing it touches (reported once).
    bool _stopped = false;
};

}  // namespace vornik::physics3d
