#pragma once

// The 3D physics world of one engine, on Bullet: it holds the bodies and colliders of the active
// scene and of the objects kept across loads (an unloaded scene's leave it as they are disabled),
// so it is the world of the scene in play. Made on first use (Physics(engine)), it joins the
// frame through two engine hooks:
//
//     FixedStep       read the bodies' and colliders' settings and the kinematic bodies' and
//                     static colliders' transforms; apply forces and drag; one Bullet step of
//                     the fixed step (0.02 s); write the dynamic bodies' poses and velocities
//                     back to their objects
//     AfterFixedStep  compare the touching trigger pairs with the last step's and call
//                     OnTriggerEnter / OnTriggerExit (collider.h)
//     AfterFixedSteps once a frame: interpolating bodies' objects show their blended pose
//                     (rigidbody.h)
//
// Gravity is (0, −9.81, 0). Bodies never sleep, so a body at rest wakes for any force.

#include <cstddef>
#include <memory>

#include <glm/vec3.hpp>

namespace vornik::engine {
class Engine;
}

namespace vornik::physics3d {

class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(engine::Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr float kGravity = -9.81f;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // What the world holds now: rigid bodies, colliders, and trigger pairs touching after the
    // last step (the inspector and tests read these).
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;
    std::size_t OverlapCount() const;
    // Whether the pair touched after the last step (order does not matter).
    bool Overlapping(const Collider& a, const Collider& b) const;

    // One step of dt seconds and its contacts, as the hooks run them (tests, benchmarks).
    void Step(float dt);
    void DeliverContacts();

  private:
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The engine's world, made on first use.
PhysicsWorld& Physics(engine::Engine& engine);

}  // namespace vornik::physics3d
