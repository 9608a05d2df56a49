#pragma once

// The Bullet side of a 3D physics world: the Bullet objects made from our bodies and colliders,
// kept in step with them, and the step itself. Before each step it reads every collider's shape
// key (shape_key.h) and builds again what changed, places static and kinematic objects where
// their transforms are, and applies the forces, gravity and drag gathered on each dynamic body;
// after it, it writes the dynamic bodies' poses and velocities back. Internal to the 3D physics
// module: PhysicsWorld (physics_world.h) is what the rest of the engine sees.
//
// How the Bullet objects stand for ours:
//
//     body with one solid collider    a Bullet rigid body with that collider's shape; a
//                                     kinematic one sits at the collider's pose (its offset from
//                                     the object kept beside it), a dynamic one only when the
//                                     collider sits at the object's origin
//     body with several, or a dynamic one with one off its origin
//                                     a rigid body of a compound shape, the colliders its
//                                     children, so the body turns about its object's origin
//     static or trigger collider      a collision object of its own (kinematic when it moves
//                                     with a body)
//
// Costs. A collider's body is looked up again only when the engine's structure changed (or a
// body joined or left); a pose only when its transform's world stamp changed. Static colliders,
// triggers and kinematic bodies that did not move since the last step sleep in Bullet: their
// bounding boxes are not updated and a pair of two such is not tested again, so its contact
// points (and its trigger overlap) stay as they were, which is what testing it again would give.
// What a step builds joins the broad phase at the end of its Sync, in a scattered order (a
// tree grown from objects in the order they lie would be a chain) and without the overlap query
// each insertion would make; the pairs of the batch are found together in the step.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/shape_key.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::physics3d {

class Collider;
class Rigidbody;
class TriggerPairs;

class BulletWorld {
  public:
    explicit BulletWorld(engine::Engine& engine);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    glm::vec3 gravity{0, PhysicsWorld::kGravity, 0};

    // Joining and leaving. A collider's registration order (from 1) orders its contacts; 0 for
    // one that is not in the world.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    std::uint64_t OrderOf(const Collider& collider) const;
    bool Holds(const Rigidbody& body) const { return _bodies.contains(&body); }
    // Calls each collider's and each body's function, in order of joining.
    template <class OnCollider, class OnBody>
    void ForEach(OnCollider&& onCollider, OnBody&& onBody) const {
        for (const auto& entry : _colliderList) {
            onCollider(*entry->collider);
        }
        for (const auto& entry : _bodyList) {
            onBody(*entry->body);
        }
    }
    std::size_t BodyCount() const { return _bodies.size(); }
    std::size_t ColliderCount() const { return _colliders.size(); }

    // One step of dt seconds (nothing for a dt that is not positive and finite).
    void Step(float dt);
    // Interpolating dynamic bodies' objects shown `share` of the way from the step before the
    // last to the last (rigidbody.h).
    void ShowInterpolated(float share);
    // Every touching point of the last step, as pairs of colliders, in Bullet's order.
    void ScanContacts(TriggerPairs& pairs) const;

  private:
    struct BodyEntry;

    struct ColliderEntry {
        Collider* collider = nullptr;
        std::uint64_t order = 0;  // registration order: delivery order of contacts
        bool built = false;
        ShapeKey key;
        std::unique_ptr<btCollisionShape> shape;
        // For a static or trigger collider; a solid one on a body is its body's shape or a child
        // of its compound.
        std::unique_ptr<btCollisionObject> object;
        BodyEntry* body = nullptr;      // the body it is built into or moves with
        btTransform local;              // a solid part's pose in its body's object
        Rigidbody* attached = nullptr;  // AttachedBody, as of the structure last seen
        std::uint64_t stamp = 0;  // the transform's world stamp `scale` and the pose were read at
        glm::vec3 scale{1.0f};    // the transform's lossy scale then
        bool asleep = false;
    };

    struct BodyEntry {
        Rigidbody* body = nullptr;
        std::unique_ptr<btCompoundShape> compound;  // null for a body of one shape
        std::unique_ptr<btRigidBody> rigid;
        std::vector<ColliderEntry*> children;  // by child index of the compound
        bool dirty = true;                     // the Bullet body must be made again
        bool kinematic = false;
        float mass = 1;
        // The Bullet body's pose in the object's: a single shape's place on the object (only a
        // kinematic body has one off the origin), identity for a compound.
        btTransform offset = btTransform::getIdentity();
        bool offsetMoved = false;  // since the last step: the Bullet body must be placed again
        btTransform written;       // the pose last written to the object (dynamic bodies)
        // The body's pose after the step before the last and after the last (interpolation).
        btTransform previous = btTransform::getIdentity();
        btTransform current = btTransform::getIdentity();
        bool moved = false;       // by code since the last step, as ShowInterpolated found it
        std::uint64_t stamp = 0;  // the transform's world stamp last placed from (kinematic)
        // A kinematic body's origin where it was last placed, and the velocity that move gave it
        // (Bullet's is that of the shape's centre, which differs when the shape is off the
        // origin and the body turns).
        btVector3 placedOrigin{0, 0, 0};
        btVector3 originVelocity{0, 0, 0};
        bool asleep = false;
    };

    // Pairs Bullet needs to look at (MayTouch).
    struct Filter : btOverlapFilterCallback {
        const BulletWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    static BodyEntry* BodyOf(const btCollisionObject* object);
    bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
    const ColliderEntry* EntryOf(const btCollisionObject* object, int childIndex) const;

    Rigidbody* AttachedBody(const Collider& collider) const;
    void Unbuild(ColliderEntry& entry);
    void Build(ColliderEntry& entry, const ShapeKey& key);
    btTransform ObjectPose(const ColliderEntry& entry) const;
    void DropBody(BodyEntry& body);
    void RebuildBody(BodyEntry& body);
    static bool Configure(BodyEntry& body);
    btTransform LocalPose(const BodyEntry& body, const ColliderEntry& child) const;
    static btVector3 OriginVelocity(const BodyEntry& body);
    void Rest(btCollisionObject& object, bool& asleep);
    void Wake(btCollisionObject& object, bool& asleep, int awake);

    void Sync(float dt);
    void FollowInBody(ColliderEntry& entry);
    void Prepare(BodyEntry& entry, float dt);
    void WriteBack();
    void JoinAll();

    engine::Engine& _engine;
    std::uint64_t _structure = 0;  // the engine's structure version the colliders' bodies are of
    bool _bodiesChanged = true;    // a body joined or left since

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    Filter _filter;

    std::uint64_t _nextOrder = 1;
    // In order of joining (hierarchy order for a scene's objects), so steps and contacts go the
    // same way every run; the maps find an entry by its component.
    std::vector<std::unique_ptr<ColliderEntry>> _colliderList;
    std::vector<std::unique_ptr<BodyEntry>> _bodyList;
    std::unordered_map<const Collider*, ColliderEntry*> _colliders;
    std::unordered_map<const Rigidbody*, BodyEntry*> _bodies;
    // Built in this step's Sync, added to Bullet together at its end (JoinAll).
    std::vector<btCollisionObject*> _joining;
};

}  // namespace vornik::physics3d
