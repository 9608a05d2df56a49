#pragma once

// The 2D physics world of an engine (an engine service): one Box2D world that every enabled
// Rigidbody2D, Collider2D and WheelJoint2D of the loaded scenes joins, stepped once per fixed
// step. A scene's objects leave it as they are disabled or destroyed, so nothing of a scene
// outlives its unloading.
//
// Each fixed step (Hook::FixedStep):
//     1 join     bodies, then fixtures, then joints that are enabled but not yet in the world
//     2 poses in a body (or a static collider's own body) whose transform was moved by code since
//                the last step is moved there (a teleport: velocities are kept)
//     3 step     Box2D steps by the fixed step (8 velocity, 3 position iterations)
//     4 poses out dynamic and kinematic bodies write their pose to their transforms, parents before
//                children (a wheel's object may be a child of the car's)
// Then (Hook::AfterFixedStep) the contacts the step began and ended are delivered: Box2D's
// listener only queues them, since the world is locked inside the step. A collider pair counts
// as touching while any of its fixture contacts touches (an edge chain has one per segment), so
// each pair gets one begin and one end. Delivery goes to every component of each collider's object
// and of its rigid body's object, enabled or not: OnCollisionEnter2D/Exit2D, or for a pair with a
// trigger OnTriggerEnter2D/Exit2D. A collider disabled or destroyed ends its contacts at once,
// and their ends are delivered then, so no listener keeps an object that is going.
// Once a frame after its steps (Hook::AfterFixedSteps), bodies that interpolate show their pose
// blended from the last two steps (rigidbody_2d.h), and the bodies below them their own.
//
// Units: metres, seconds, radians inside Box2D; gravity (0, -9.81). Angles on transforms are
// rotations about z; positive is counter-clockwise, as Box2D's torques and angular speeds.

#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/physics2d/collision_2d.h"

class b2World;
class b2Body;

namespace vornik::physics2d {

class Collider2D;
class Rigidbody2D;
class WheelJoint2D;

class PhysicsWorld2D {
  public:
    explicit PhysicsWorld2D(engine::Engine& engine);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 gravity);

    // Steps 1 to 4 above, by dt seconds; the engine's fixed-step hook calls it.
    void Step(float dt);
    // Delivers the contacts queued since the last delivery; the after-step hook calls it.
    void DeliverContacts();

    // Bodies in the Box2D world, static colliders' own bodies included (for tests: nothing
    // leaks from an unloaded scene).
    int BodyCount() const;
    // The colliders that have joined, in joining order (for drawing).
    std::span<Collider2D* const> colliders() const { return _joinedColliders; }

    // Components join and leave through these (from OnEnable and OnDisable).
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(WheelJoint2D& joint);
    void Remove(WheelJoint2D& joint);

    // For the components' own code.
    b2World& box2d() { return *_world; }
    // A fixture was destroyed outside a step: its contacts have ended, deliver them now.
    void ContactsEndedOutsideStep();
    // Drops the pair counts of a collider that leaves.
    void ForgetPairs(const Collider2D& collider);
    void SetColliderJoined(Collider2D& collider, bool joined);

  private:
    class Listener;
    enum class Kind { CollisionBegin, CollisionEnd, TriggerBegin, TriggerEnd };
    struct Queued {
        Kind kind;
        engine::Ref<Collider2D> a, b;
        engine::Ref<Rigidbody2D> bodyA, bodyB;  // as they were attached when it was queued
        ContactPoint2D points[2];
        int pointCount = 0;
    };
    struct Pair {
        const Collider2D* a;
        const Collider2D* b;
        int touching;
    };

    void Join();
    void PosesIn();
    void PosesOut();
    void SortBodies();
    // The interpolated poses, `share` of the way from the step before the last to the last.
    void ShowInterpolated(float share);
    void Deliver(const Queued& queued, bool fromB);
    void Touch(const Collider2D* a, const Collider2D* b, int delta, Queued& event);

    engine::Engine& _engine;
    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::vector<Rigidbody2D*> _bodies;  // sorted by depth when _bodiesSorted is false
    bool _bodiesSorted = true;
    std::vector<Collider2D*> _colliders;
    std::vector<Collider2D*> _joinedColliders;
    std::vector<WheelJoint2D*> _joints;
    std::vector<Pair> _pairs;
    std::vector<Queued> _queue;
    std::vector<Queued> _delivering;
    bool _stepping = false;
    bool _inDelivery = false;
    engine::HookId _stepHook, _contactHook, _showHook;
};

}  // namespace vornik::physics2d
