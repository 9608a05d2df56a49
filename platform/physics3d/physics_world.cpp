/*
 * Ties the Bullet simulation and the trigger bookkeeping to the engine's frame. Each fixed step
 * simulates first, then scans the contacts into the pair tracker, which calls the trigger
 * callbacks; blended poses are shown once the frame's steps are done. Colliders and bodies get a
 * back pointer to this world when added, cleared when they leave or the world is destroyed.
 */
#include "platform/physics3d/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/physics3d/bullet_math.h"
#include "platform/physics3d/bullet_world.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/trigger_pairs.h"

namespace vornik::physics3d {

struct PhysicsWorld::Impl {
    // The pair tracker asks the Bullet world for registration orders, so both agree on which
    // colliders are in; 0 means not held.
    explicit Impl(engine::Engine& e)
        : engine(e),
          bullet(e),
          triggers(e, [this](const Collider& c) { return bullet.OrderOf(c); }) {}

    engine::Engine& engine;
    BulletWorld bullet;
    TriggerPairs triggers;
    engine::HookId stepHook, contactHook, showHook;
};

PhysicsWorld::PhysicsWorld(engine::Engine& engine) : _impl(std::make_unique<Impl>(engine)) {
    _impl->stepHook =
        engine.AddHook(engine::Hook::FixedStep, "physics3d step",
                       [this](engine::Engine& e) { Step(e.time().fixedDeltaTime()); });
    _impl->contactHook = engine.AddHook(engine::Hook::AfterFixedStep, "physics3d contacts",
                                        [this](engine::Engine&) { DeliverContacts(); });
    _impl->showHook = engine.AddHook(
        engine::Hook::AfterFixedSteps, "physics3d interpolation", [this](engine::Engine& e) {
            // The fraction of a step the frame is past the last one: time 1.005, fixed time 1.0
            // and a step of 0.02 give 0.25.
            const engine::Time& time = e.time();
            _impl->bullet.ShowInterpolated((time.time() - time.fixedTime()) /
                                           time.fixedDeltaTime());
        });
}

// The hooks capture this, so they must not outlive the world; nor may surviving colliders and
// bodies keep pointing to it.
PhysicsWorld::~PhysicsWorld() {
    _impl->engine.RemoveHook(_impl->stepHook);
    _impl->engine.RemoveHook(_impl->contactHook);
    _impl->engine.RemoveHook(_impl->showHook);
    _impl->bullet.ForEach([](Collider& collider) { collider._world = nullptr; },
                          [](Rigidbody& body) { body._world = nullptr; });
}

glm::vec3 PhysicsWorld::gravity() const {
    return _impl->bullet.gravity;
}
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    // A non-finite vector is ignored whole and the previous gravity stays.
    if (Finite(gravity)) {
        _impl->bullet.gravity = gravity;
    }
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bullet.BodyCount();
}
std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->bullet.ColliderCount();
}
std::size_t PhysicsWorld::OverlapCount() const {
    return _impl->triggers.Count();
}

bool PhysicsWorld::Overlapping(const Collider& a, const Collider& b) const {
    return _impl->triggers.Overlapping(a, b);
}

void PhysicsWorld::Step(float dt) {
    _impl->bullet.Step(dt);
}
void PhysicsWorld::DeliverContacts() {
    _impl->triggers.BeginScan();
    _impl->bullet.ScanContacts(_impl->triggers);
    _impl->triggers.Deliver();
}

void PhysicsWorld::Add(Collider& collider) {
    _impl->bullet.Add(collider);
    collider._world = this;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (_impl->bullet.OrderOf(collider) == 0) {
        return;
    }
    // Exits go out while the collider is still registered: once removed its order would be 0 and
    // none of its pairs would be found.
    _impl->triggers.End(collider);
    // A callback above may have taken it out already.
    _impl->bullet.Remove(collider);
    collider._world = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
    _impl->bullet.Add(body);
    body._world = this;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (!_impl->bullet.Holds(body)) {
        return;
    }
    _impl->bullet.Remove(body);
    body._world = nullptr;
}

PhysicsWorld& Physics(engine::Engine& engine) {
    return engine.Service<PhysicsWorld>();
}

}  // namespace vornik::physics3d
