/*
 * Steps a Bullet world in time with the engine and turns contacts of triggers into enter and exit
 * calls. Components join through Add, but their Bullet objects are made in Sync, at the start of
 * the next step; Sync also carries moved objects and pending forces into Bullet, and WriteBack
 * brings poses and velocities back. Solid colliders of one body become children of its compound
 * shape, the others get collision objects of their own. Deliver then compares touching pairs with
 * the previous ones. Callbacks may take components out, so registration is checked again between
 * them.
 */
#include "platform/physics3d/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/sphere_collider.h"

namespace vornik::physics3d {
namespace {

constexpr float kSmallest = 1e-4f;  // the least extent a shape may have
// Bullet reads a mass of zero as immovable and Prepare divides by the mass, so a dynamic body
// keeps at least this much.
constexpr float kLeastMass = 1e-7f;

// What a Bullet object stands for, in its user index.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first and Bullet's takes it last, so the values are reordered in both
// directions.
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Callers pass values with the scale already in: a box edge of 0 becomes 1e-4, and its half extent
// 5e-5. Infinity and NaN end at the same floor.
float Extent(float value) {
    return std::isfinite(value) ? std::max(std::abs(value), kSmallest) : kSmallest;
}

// The shape a collider asks for now, in world units (its object's scale applied): when this
// changes, its Bullet shape is made again.
struct ShapeKey {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 dims{0.0f};  // box: half extents; sphere: radius; capsule: radius, half height, axis
    glm::vec3 center{0.0f};  // scaled
    // The flag and the body decide whether Build makes a separate object or a compound child, so a
    // change in either makes a new key even when the dimensions stay the same.
    bool trigger = false;
    Rigidbody* body = nullptr;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

ShapeKey KeyOf(const Collider& collider, Rigidbody* body) {
    ShapeKey key;
    key.kind = collider.shape();
    key.trigger = collider.isTrigger;
    key.body = body;
    // Lengths use the size of the scale, while the centre below keeps its sign, so a mirrored
    // object mirrors the offset: at scale x = -3 an edge of 2 gives a half extent of 3, and a
    // centre at x = 0.5 moves to -1.5.
    glm::vec3 scale = glm::abs(collider.transform().lossyScale());
    if (!Finite(scale)) {
        scale = glm::vec3(1.0f);
    }
    key.center = Finite(collider.center) ? collider.center * collider.transform().lossyScale()
                                         : glm::vec3(0.0f);
    switch (key.kind) {
        case ColliderShape::Box: {
            const glm::vec3 size = static_cast<const BoxCollider&>(collider).size;
            key.dims = {Extent(size.x * scale.x) / 2, Extent(size.y * scale.y) / 2,
                        Extent(size.z * scale.z) / 2};
            break;
        }
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider&>(collider).radius;
            // A sphere stays round, so the largest factor wins: radius 0.5 at scale (1, 2, 3)
            // becomes 1.5.
            key.dims = {Extent(r * std::max({scale.x, scale.y, scale.z})), 0, 0};
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = std::clamp(capsule.direction, 0, 2);
            // The modulo picks the two axes across the capsule; for axis 1 they are 2 and 0.
            // Radius 0.5 and height 2 at scale (2, 3, 1) give across = 2, radius 1, height 6 and a
            // stored half height of 6 / 2 - 1 = 2.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = Extent(capsule.radius * across);
            const float height = Extent(capsule.height * scale[axis]);
            key.dims = {radius, std::max(0.0f, height / 2 - radius), static_cast<float>(axis)};
            break;
        }
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    switch (key.kind) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(ToBt(key.dims));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(key.dims.x);
        case ColliderShape::Capsule: {
            // Bullet measures a capsule's height between the centres of its caps. The half height
            // of 2 traced in KeyOf gives 4 here, and the two caps of radius 1 bring the whole back
            // to 6.
            const float radius = key.dims.x, height = 2 * key.dims.y;
            switch (static_cast<int>(key.dims.z)) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(radius, height);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(radius, height);
                default:
                    return std::make_unique<btCapsuleShape>(radius, height);
            }
        }
    }
    // Reached just for a value outside the enum, as each enumerator returns above.
    return std::make_unique<btSphereShape>(kSmallest);
}

// The pose holds rotation and position without scale, which is why KeyOf puts the scale into the
// dimensions. A quaternion that is near zero or not finite cannot be normalised and gives the
// identity; one bad component sends the whole position to the origin.
btTransform PoseOf(const engine::Transform& transform) {
    glm::quat rotation = transform.rotation();
    glm::vec3 position = transform.position();
    if (!Finite(position)) {
        position = glm::vec3(0.0f);
    }
    const float length = glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
    rotation = std::isfinite(length) && length > 1e-6f ? rotation / length : glm::quat(1, 0, 0, 0);
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace

struct PhysicsWorld::Impl {
    struct BodyEntry;

    // Held through a unique_ptr so that its address stays put when the list grows: the map, the
    // body's children and Bullet's user pointer all refer to it directly.
    struct ColliderEntry {
        Collider* collider = nullptr;
        std::uint64_t order = 0;  // registration order: delivery order of contacts
        // False from joining until the next Sync, and again after Unbuild; while false there is
        // neither shape nor object.
        bool built = false;
        ShapeKey key;
        std::unique_ptr<btCollisionShape> shape;
        // For a static or trigger collider; a solid one on a body is a child of its compound.
        std::unique_ptr<btCollisionObject> object;
        BodyEntry* body = nullptr;  // the body it is built into or moves with
        btTransform local;          // a solid part's pose in its body's compound
    };

    // Exists from Add to Remove, while `rigid` and `compound` may come and go in between: DropBody
    // clears them and RebuildBody makes them again at the next step.
    struct BodyEntry {
        Rigidbody* body = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rigid;
        std::vector<ColliderEntry*> children;  // by child index of the compound
        bool dirty = true;                     // the compound must be made again
        // This flag and the mass are the values Configure read last, kept so that it can tell when
        // the component's settings have changed.
        bool kinematic = false;
        float mass = 1;
        btTransform written;  // the pose last written to the object (dynamic bodies)
    };

    // `a` is the side that registered first, as arranged in Scan, and is therefore notified first.
    struct Pair {
        Collider* a;
        Collider* b;
    };

    engine::Engine& engine;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the four parts it points to: members are built in this order and destroyed in
    // reverse, so the world finds them alive at both ends.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    glm::vec3 gravity{0, kGravity, 0};

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->MayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } filter;

    // Numbers are not reused: a collider that leaves and joins again gets a new one, so an old
    // pair key cannot be mistaken for a new pair.
    std::uint64_t nextOrder = 1;
    // In order of joining (hierarchy order for a scene's objects), so steps and contacts go the
    // same way every run; the maps find an entry by its component.
    std::vector<std::unique_ptr<ColliderEntry>> colliderList;
    std::vector<std::unique_ptr<BodyEntry>> bodyList;
    std::unordered_map<const Collider*, ColliderEntry*> colliders;
    std::unordered_map<const Rigidbody*, BodyEntry*> bodies;

    // Null for a collider that is not registered. PairKey and EndOverlaps use the result untested,
    // so their callers make sure of registration first.
    ColliderEntry* Entry(const Collider* collider) const {
        const auto found = colliders.find(collider);
        return found == colliders.end() ? nullptr : found->second;
    }
    // Touching trigger pairs after the last scan, keyed by the pair's registration orders and
    // sorted by key. Sorted vectors, kept with their capacity from step to step, so a step in
    // which no pair begins or ends allocates nothing.
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Overlap {
        Key key;
        Pair pair;
        std::size_t found = 0;  // its place in the scan: of a pair's points, the first counts
    };
    std::vector<Overlap> overlaps;
    std::vector<Overlap> scanned;                    // the scan in progress
    std::vector<std::pair<Pair, bool>> eventBuffer;  // the pair, and whether it begins

    static bool Has(const std::vector<Overlap>& sorted, const Key& key) {
        // lower_bound stops at the first key not less than the wanted one, which may be a
        // different key: among (1,2) and (1,5), looking for (1,3) stops at (1,5), hence the
        // equality test below.
        const auto at = std::lower_bound(
            sorted.begin(), sorted.end(), key,
            [](const Overlap& overlap, const Key& wanted) { return overlap.key < wanted; });
        return at != sorted.end() && at->key == key;
    }
    engine::HookId stepHook, contactHook;

    explicit Impl(engine::Engine& e) : engine(e) {
        world.setGravity(btVector3(0, 0, 0));  // applied with the forces, so drag sees it
        filter.impl = this;
        // With this callback set, Bullet asks MayTouch instead of comparing collision groups and
        // masks. It asks when a pair forms, so a change of trigger flag or kinematic state takes
        // the object out and adds it anew.
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        // The entry lists are declared after the world and so die before it; whatever they own
        // must be out of the world by then, or it would be left with dangling pointers.
        for (auto& entry : colliderList) {
            Unbuild(*entry);
        }
        for (auto& body : bodyList) {
            if (body->rigid) {
                world.removeRigidBody(body->rigid.get());
            }
        }
    }

    // The user index tells which type the user pointer has, so the two must be set together. For a
    // static collider or trigger without a body the result is null.
    static BodyEntry* BodyOf(const btCollisionObject* object) {
        if (object->getUserIndex() == kBodyObject) {
            return static_cast<BodyEntry*>(object->getUserPointer());
        }
        return static_cast<ColliderEntry*>(object->getUserPointer())->body;
    }

    // Pairs Bullet needs to look at: one side dynamic (it is pushed), or one side a trigger and
    // the other on a body or a trigger on a body; never two parts of one body.
    bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
        const BodyEntry* bodyA = BodyOf(a);
        const BodyEntry* bodyB = BodyOf(b);
        if (bodyA == nullptr && bodyB == nullptr) {
            return false;
        }
        if (bodyA == bodyB) {
            return false;
        }
        // A trigger carried by a dynamic body is an object of its own and pushes nothing, so the
        // user index keeps it from counting as dynamic.
        const bool dynamicA = bodyA && !bodyA->kinematic && a->getUserIndex() == kBodyObject;
        const bool dynamicB = bodyB && !bodyB->kinematic && b->getUserIndex() == kBodyObject;
        if (dynamicA || dynamicB) {
            return true;
        }
        const bool triggerA = (a->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        const bool triggerB = (b->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // No side is dynamic here: a kinematic lift against a static floor is dropped, while a
        // trigger riding on that lift passes against the same floor.
        return triggerA || triggerB;
    }

    // --- Building --------------------------------------------------------------------------

    Rigidbody* AttachedBody(const Collider& collider) const {
        for (engine::SceneObject* at = &collider.object(); at; at = at->parent()) {
            if (Rigidbody* body = at->GetComponent<Rigidbody>(); body && bodies.contains(body)) {
                return body;
            }
        }
        return nullptr;
    }

    // May be called on an entry that is not built. The Bullet object goes before the shape it
    // points to, and a trigger on a body leaves that body's compound alone.
    void Unbuild(ColliderEntry& entry) {
        if (!entry.built) {
            return;
        }
        if (entry.object) {
            world.removeCollisionObject(entry.object.get());
            entry.object.reset();
        } else if (entry.body) {
            // The siblings stay in the list and count as built although their compound goes;
            // RebuildBody puts them into the new one.
            auto& children = entry.body->children;
            children.erase(std::remove(children.begin(), children.end(), &entry), children.end());
            // The compound holds the shape about to go: the body leaves Bullet until the next
            // step builds it again.
            DropBody(*entry.body);
        }
        entry.shape.reset();
        entry.body = nullptr;
        entry.built = false;
    }

    // Expects an entry that is not built, and a key whose body is registered, as `at` would throw
    // otherwise; AttachedBody returns no other kind.
    void Build(ColliderEntry& entry, const ShapeKey& key) {
        entry.key = key;
        entry.shape = MakeShape(key);
        entry.body = key.body ? bodies.at(key.body) : nullptr;
        entry.built = true;
        if (entry.body && !key.trigger) {
            // A solid part gets no object of its own. It waits in the list until RebuildBody,
            // later in the same Sync, adds its shape to the compound.
            entry.body->children.push_back(&entry);
            entry.body->dirty = true;
            return;
        }
        entry.object = std::make_unique<btCollisionObject>();
        entry.object->setCollisionShape(entry.shape.get());
        // Index and pointer have to be in place before the object is added below, because the
        // filter reads them as soon as Bullet looks for pairs. RebuildBody keeps the same order.
        entry.object->setUserIndex(kColliderObject);
        entry.object->setUserPointer(&entry);
        int flags = entry.body ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
        if (key.trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        entry.object->setCollisionFlags(flags);
        // Bullet skips a pair whose two sides are both asleep, so objects and bodies are kept
        // awake and resting overlaps go on being tested.
        entry.object->setActivationState(DISABLE_DEACTIVATION);
        entry.object->setWorldTransform(ObjectPose(entry));
        world.addCollisionObject(entry.object.get());
    }

    // The centre already carries the scale, so it just needs turning and shifting: with the object
    // at (10, 0, 0), turned 90 degrees about y, a centre of (1, 0, 0) lands at (10, 0, -1).
    btTransform ObjectPose(const ColliderEntry& entry) const {
        btTransform pose = PoseOf(entry.collider->transform());
        pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBt(entry.key.center));
        return pose;
    }

    // Saves the velocities in the component, from where RebuildBody takes them when there is no
    // Bullet body. A second call before the next step finds `rigid` empty and leaves the saved
    // values as they are. The rigid body goes before the compound it points to.
    void DropBody(BodyEntry& body) {
        if (body.rigid) {
            body.body->_velocity = ToGlm(body.rigid->getLinearVelocity());
            body.body->_angularVelocity = ToGlm(body.rigid->getAngularVelocity());
            world.removeRigidBody(body.rigid.get());
            body.rigid.reset();
        }
        body.compound.reset();
        body.dirty = true;
    }

    // Runs after all colliders are synced, so that `children` is complete and each shape in it
    // exists. The old body leaves the world first, is read for its motion, and is destroyed before
    // its compound is replaced.
    void RebuildBody(BodyEntry& body) {
        if (body.rigid) {
            world.removeRigidBody(body.rigid.get());
        }
        // Keep what the body was doing across the rebuild.
        btVector3 velocity(0, 0, 0), spin(0, 0, 0);
        if (body.rigid) {
            velocity = body.rigid->getLinearVelocity();
            spin = body.rigid->getAngularVelocity();
        } else {
            // What the body had when it left (or zero), without the changes still to apply.
            const Rigidbody& settings = *body.body;
            velocity = ToBt(settings._velocity - settings._velocityChange);
            spin = ToBt(settings._angularVelocity - settings._angularVelocityChange);
        }
        body.rigid.reset();
        // `false` leaves out the tree Bullet can keep over the children, so it goes through them
        // one by one; the second argument reserves room for them.
        body.compound =
            std::make_unique<btCompoundShape>(false, static_cast<int>(body.children.size()));
        const btTransform bodyPose = PoseOf(body.body->transform());
        const btTransform toBody = bodyPose.inverse();
        for (ColliderEntry* child : body.children) {
            // The part's pose as seen from the body: with the body at (0, 5, 0) and the part at
            // (1, 5, 0), neither turned, it is (1, 0, 0).
            child->local = toBody * ObjectPose(*child);
            body.compound->addChildShape(child->local, child->shape.get());
        }
        Configure(body);
        btVector3 inertia(0, 0, 0);
        // Bullet expects zero mass of a body that is moved from outside.
        const float mass = body.kinematic ? 0.0f : body.mass;
        if (!body.kinematic) {
            if (body.children.empty()) {
                // Without parts there is no shape to derive an inertia from, so each axis gets a
                // tenth of the mass: 0.2 for a mass of 2. Torque can then still turn the body.
                inertia = btVector3(1, 1, 1) * mass * 0.1f;
            } else {
                body.compound->calculateLocalInertia(mass, inertia);
            }
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.compound.get(), inertia);
        info.m_startWorldTransform = bodyPose;
        // Bullet's own damping stays off because Prepare applies the drag; with both, the body
        // would be slowed twice. No motion state is passed either, as poses are copied by hand.
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setUserIndex(kBodyObject);
        body.rigid->setUserPointer(&body);
        body.rigid->setActivationState(DISABLE_DEACTIVATION);
        if (body.kinematic) {
            body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            body.rigid->setLinearVelocity(velocity);
            body.rigid->setAngularVelocity(spin);
        }
        world.addRigidBody(body.rigid.get());
        // Set after adding, since addRigidBody can hand the world's gravity to the body. Prepare
        // remains the one place where gravity acts.
        body.rigid->setGravity(btVector3(0, 0, 0));
        // Lets Prepare, which follows in the same Sync, see the object as not moved.
        body.written = bodyPose;
        body.dirty = false;
    }

    // Reads the body's settings; true when they changed what the Bullet body must be.
    static bool Configure(BodyEntry& body) {
        const Rigidbody& settings = *body.body;
        const float mass =
            std::isfinite(settings.mass) ? std::max(settings.mass, kLeastMass) : kLeastMass;
        // Compares the cleaned mass, not the raw setting: a NaN compared with itself would differ
        // at each step and force a rebuild every time. A mass of 0, below 0 or not finite counts
        // as 1e-7.
        const bool changed = mass != body.mass || settings.isKinematic != body.kinematic;
        body.mass = mass;
        body.kinematic = settings.isKinematic;
        return changed;
    }

    // --- Stepping --------------------------------------------------------------------------

    void Sync(float dt) {
        // Colliders first: a shape, trigger flag or body change means a new Bullet shape.
        for (auto& entry : colliderList) {
            // Worked out afresh each step, so changes to fields, scale or parents are picked up
            // without a notification from the component.
            const ShapeKey key = KeyOf(*entry->collider, AttachedBody(*entry->collider));
            if (!entry->built || !(key == entry->key)) {
                Unbuild(*entry);
                Build(*entry, key);
            } else if (entry->object) {
                entry->object->setWorldTransform(ObjectPose(*entry));
            } else if (!entry->body->dirty) {
                // Skipped for a dirty body: its compound may be gone already, and RebuildBody
                // computes the poses of all parts anyway.
                FollowInBody(*entry);
            }
        }
        // Bodies come second because Unbuild and Build above mark them dirty. After this loop each
        // has a Bullet body, which Prepare relies on.
        for (auto& body : bodyList) {
            if (Configure(*body) || body->dirty || !body->rigid) {
                RebuildBody(*body);
            }
            Prepare(*body, dt);
        }
    }

    // A solid part of a body whose object moved against the body's (an animated limb).
    void FollowInBody(ColliderEntry& entry) {
        BodyEntry& body = *entry.body;
        const btTransform local = PoseOf(body.body->transform()).inverse() * ObjectPose(entry);
        if (!(local == entry.local)) {
            const auto& children = body.children;
            const auto index =
                std::find(children.begin(), children.end(), &entry) - children.begin();
            // The place in `children` is also the child index in the compound, because the caller
            // leaves dirty bodies out.
            body.compound->updateChildTransform(static_cast<int>(index), local);
            entry.local = local;
        }
    }

    // Order matters here: gravity and the gathered forces change the velocity first, and drag then
    // slows the sum, so what was added in this step is damped too.
    void Prepare(BodyEntry& entry, float dt) {
        Rigidbody& body = *entry.body;
        btRigidBody& rigid = *entry.rigid;
        const btTransform pose = PoseOf(body.transform());
        if (entry.kinematic) {
            // Bullet takes the kinematic body's velocity from this move.
            rigid.setWorldTransform(pose);
        } else {
            // An exact comparison works because `written` holds what the transform itself read
            // back after the last step; an untouched object gives the same bits.
            if (!(pose == entry.written)) {
                // Moved from code since the last step: the body goes where the object is.
                rigid.setWorldTransform(pose);
                // Bullet keeps a second pose for interpolation, which would otherwise still show
                // the place the body came from.
                rigid.setInterpolationWorldTransform(pose);
                entry.written = pose;
            }
            const float inverseMass = 1.0f / entry.mass;
            glm::vec3 velocity = ToGlm(rigid.getLinearVelocity());
            if (body.useGravity) {
                velocity += gravity * dt;
            }
            // Force and acceleration are spread over dt, impulse and velocity change act whole.
            // With mass 2, force 10, impulse 4 and dt 0.02 the gain is 10 * 0.5 * 0.02 + 4 * 0.5 =
            // 2.1.
            velocity += (body._force * inverseMass + body._acceleration) * dt +
                        body._impulse * inverseMass + body._velocityChange;
            // Drag 2 at dt 0.02 leaves 0.96 of the velocity. Drag 60 would give 1 - 1.2 = -0.2 and
            // turn the body round, so the factor stops at 0. Negative or non-finite drag slows
            // nothing.
            velocity *= std::max(0.0f, 1.0f - std::max(0.0f, Finite0(body.drag)) * dt);

            // The world inertia depends on the rotation, which may just have been changed above,
            // so it is refreshed before it is read.
            rigid.updateInertiaTensor();
            const btMatrix3x3& inverseInertia = rigid.getInvInertiaTensorWorld();
            glm::vec3 spin = ToGlm(rigid.getAngularVelocity());
            // Torque and angular impulse pass through the inverse inertia, so a heavy or wide body
            // turns less; the other two act the same on any body.
            spin += ToGlm(inverseInertia * ToBt(body._torque * dt + body._angularImpulse)) +
                    body._angularAcceleration * dt + body._angularVelocityChange;
            spin *= std::max(0.0f, 1.0f - std::max(0.0f, Finite0(body.angularDrag)) * dt);
            rigid.setLinearVelocity(ToBt(velocity));
            rigid.setAngularVelocity(ToBt(spin));
        }
        // Cleared for kinematic bodies as well, so forces given to one do not pile up and strike
        // when it turns dynamic.
        body._force = body._acceleration = body._impulse = body._velocityChange = glm::vec3(0.0f);
        body._torque = body._angularAcceleration = body._angularImpulse =
            body._angularVelocityChange = glm::vec3(0.0f);
    }

    static float Finite0(float value) { return std::isfinite(value) ? value : 0.0f; }

    void WriteBack() {
        for (auto& entry : bodyList) {
            if (!entry->rigid) {
                continue;
            }
            Rigidbody& body = *entry->body;
            btRigidBody& rigid = *entry->rigid;
            body._velocity = ToGlm(rigid.getLinearVelocity());
            body._angularVelocity = ToGlm(rigid.getAngularVelocity());
            // A kinematic body follows its object, so its velocity is reported but its pose is not
            // written back.
            if (entry->kinematic) {
                continue;
            }
            const btTransform& pose = rigid.getWorldTransform();
            engine::Transform& transform = body.transform();
            transform.SetPosition(ToGlm(pose.getOrigin()));
            transform.SetRotation(ToGlm(pose.getRotation()));
            // What the object now reads, rounding included, so only a real move counts as one.
            entry->written = PoseOf(transform);
        }
    }

    void Step(float dt) {
        // The negated test also catches NaN, for which each comparison is false; infinity needs
        // the second test. Such a call changes nothing and leaves the pending forces waiting.
        if (!(dt > 0) || !std::isfinite(dt)) {
            return;
        }
        Sync(dt);
        // Zero substeps make Bullet advance by exactly dt in one go, without saving up leftover
        // time of its own; one call therefore matches one Sync and one WriteBack.
        world.stepSimulation(dt, 0, dt);
        WriteBack();
    }

    // --- Contacts --------------------------------------------------------------------------

    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const {
        if (object->getUserIndex() == kColliderObject) {
            return static_cast<ColliderEntry*>(object->getUserPointer())->collider;
        }
        const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
        // For a compound, the contact's index is that of the child shape. `children` still matches
        // it, as a body that loses a solid part leaves Bullet at once and its contacts go with it.
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) {
            return body->children[static_cast<std::size_t>(childIndex)]->collider;
        }
        // A single part is the answer even without a usable index; with several parts the result
        // is null and Scan passes over the point.
        return body->children.size() == 1 ? body->children.front()->collider : nullptr;
    }

    // The smaller order comes first, so the arguments may be swapped: orders 7 and 3 give (3, 7)
    // either way. Both colliders must be registered.
    std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider* a, const Collider* b) const {
        const std::uint64_t x = Entry(a)->order, y = Entry(b)->order;
        return {std::min(x, y), std::max(x, y)};
    }

    // Fills `scanned`, sorted by key, one entry per pair.
    void Scan() {
        std::vector<Overlap>& found = scanned;
        found.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold =
                const_cast<btCollisionDispatcher&>(dispatcher).getManifoldByIndexInternal(m);
            const btCollisionObject* objectA = manifold->getBody0();
            const btCollisionObject* objectB = manifold->getBody1();
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // Bullet also keeps points of shapes that are close but still apart; a distance of
                // 0 or less is a touch.
                if (point.getDistance() > 0) {
                    continue;
                }
                Collider* a = ColliderOf(objectA, point.m_index0);
                Collider* b = ColliderOf(objectB, point.m_index1);
                // Contacts between two solid colliders are left to Bullet's solver and make no
                // events.
                if (!a || !b || a == b || !(a->isTrigger || b->isTrigger)) {
                    continue;
                }
                const auto key = PairKey(a, b);
                found.push_back(
                    {key, Entry(a)->order == key.first ? Pair{a, b} : Pair{b, a}, found.size()});
            }
        }
        // Equal keys must be neighbours for `unique` to drop the repeats: (3,7), (1,2), (3,7)
        // becomes (1,2), (3,7). The place in the scan breaks ties, as std::sort does not keep the
        // order of equals.
        std::sort(found.begin(), found.end(), [](const Overlap& x, const Overlap& y) {
            return x.key != y.key ? x.key < y.key : x.found < y.found;
        });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                    found.end());
    }

    // Ended pairs are queued before new ones. From old pairs (1,2), (1,3) and scanned pairs (1,3),
    // (2,4) come an exit for (1,2) and an enter for (2,4); (1,3) stays silent.
    void Deliver() {
        Scan();
        // Taken for this delivery: a callback that reaches here again gets a buffer of its own.
        std::vector<std::pair<Pair, bool>> events = std::move(eventBuffer);
        events.clear();
        for (const Overlap& old : overlaps) {
            if (!Has(scanned, old.key)) {
                events.push_back({old.pair, false});
            }
        }
        for (const Overlap& now : scanned) {
            if (!Has(overlaps, now.key)) {
                events.push_back({now.pair, true});
            }
        }
        // Done before any callback runs, so that Overlapping and Remove, called from one, work on
        // the new state. The old list becomes the buffer for the next scan.
        overlaps.swap(scanned);
        for (const auto& [pair, begins] : events) {
            // A callback before this one may have taken a collider out (its exits are sent).
            if (!colliders.contains(pair.a) || !colliders.contains(pair.b) ||
                Has(overlaps, PairKey(pair.a, pair.b)) != begins) {
                continue;
            }
            Notify(pair, begins);
        }
        // Gives the buffer back with its capacity for the next delivery.
        eventBuffer = std::move(events);
    }

    void Notify(const Pair& pair, bool begins) {
        NotifySide(*pair.a, *pair.b, begins);
        // The first side's callbacks may have removed either collider, so both are looked up by
        // address before they are used again.
        if (colliders.contains(pair.a) && colliders.contains(pair.b)) {
            NotifySide(*pair.b, *pair.a, begins);
        }
    }

    // To the components of the collider's object and of its body's object.
    void NotifySide(Collider& self, Collider& other, bool begins) {
        // Collected before the first call, because a callback may add components and disturb the
        // list being walked; one added that way does not hear this event.
        std::vector<engine::Component*> targets;
        auto add = [&](const engine::SceneObject& object) {
            for (const auto& component : object.components()) {
                targets.push_back(component.get());
            }
        };
        add(self.object());
        // Looked up, not the body it is built into: a body that has just left the world (its
        // object going inactive with the collider's) still hears the exits of its enters.
        if (const Rigidbody* body = self.attachedRigidbody();
            body && &body->object() != &self.object()) {
            add(body->object());
        }
        for (engine::Component* target : targets) {
            if (target->IsDestroying()) {
                continue;
            }
            engine.Invoke(*target, [&] {
                if (begins) {
                    target->OnTriggerEnter(other);
                } else {
                    target->OnTriggerExit(other);
                }
            });
        }
    }

    // Ends a leaving collider's overlaps: each open pair is closed with exits, now.
    void EndOverlaps(const Collider& leaving) {
        const std::uint64_t order = Entry(&leaving)->order;
        std::vector<Pair> ended;
        // The pairs leave `overlaps` before any callback runs, so a nested Remove does not find
        // and close them a second time. Erasing keeps the rest sorted, as Has requires.
        std::erase_if(overlaps, [&](const Overlap& overlap) {
            if (overlap.key.first == order || overlap.key.second == order) {
                ended.push_back(overlap.pair);
                return true;
            }
            return false;
        });
        for (const Pair& pair : ended) {
            // An exit sent for an earlier pair may have removed one of these two.
            if (colliders.contains(pair.a) && colliders.contains(pair.b)) {
                Notify(pair, false);
            }
        }
    }
};

// Stepping and contacts use separate hooks, so trigger callbacks run after the step has been
// written back. Both hooks capture `this`, so the world must stay at its address until the
// destructor removes them.
PhysicsWorld::PhysicsWorld(engine::Engine& engine) : _impl(std::make_unique<Impl>(engine)) {
    _impl->stepHook =
        engine.AddHook(engine::Hook::FixedStep, "physics3d step",
                       [this](engine::Engine& e) { Step(e.time().fixedDeltaTime()); });
    _impl->contactHook = engine.AddHook(engine::Hook::AfterFixedStep, "physics3d contacts",
                                        [this](engine::Engine&) { DeliverContacts(); });
}

// Components that outlive the world lose their pointer to it, so a later OnDisable does not call
// into it. They must still be alive here, since the pointers are cleared through them and Impl's
// destructor saves velocities in them.
PhysicsWorld::~PhysicsWorld() {
    _impl->engine.RemoveHook(_impl->stepHook);
    _impl->engine.RemoveHook(_impl->contactHook);
    for (auto& entry : _impl->colliderList) {
        entry->collider->_world = nullptr;
    }
    for (auto& entry : _impl->bodyList) {
        entry->body->_world = nullptr;
    }
}

glm::vec3 PhysicsWorld::gravity() const {
    return _impl->gravity;
}
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    // A vector with a non-finite component is ignored and the old gravity stays. A new one acts
    // from the next step, when Prepare reads it.
    if (Finite(gravity)) {
        _impl->gravity = gravity;
    }
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}
std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.size();
}
std::size_t PhysicsWorld::OverlapCount() const {
    return _impl->overlaps.size();
}

// Answers from the last delivery, not from present positions, and in either order of arguments. An
// unregistered collider gives false, and so does a collider paired with itself, as Scan leaves
// that out.
bool PhysicsWorld::Overlapping(const Collider& a, const Collider& b) const {
    if (!_impl->colliders.contains(&a) || !_impl->colliders.contains(&b)) {
        return false;
    }
    return Impl::Has(_impl->overlaps, _impl->PairKey(&a, &b));
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
void PhysicsWorld::DeliverContacts() {
    _impl->Deliver();
}

// Only registers: the shape is made at the next step, and until then the collider touches nothing.
// Adding it twice keeps the first entry and its order.
void PhysicsWorld::Add(Collider& collider) {
    if (!_impl->colliders.contains(&collider)) {
        auto entry = std::make_unique<Impl::ColliderEntry>();
        entry->collider = &collider;
        entry->order = _impl->nextOrder++;
        _impl->colliders[&collider] = entry.get();
        _impl->colliderList.push_back(std::move(entry));
    }
    collider._world = this;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!_impl->colliders.contains(&collider)) {
        return;
    }
    // Comes first because the exits are sent just while both sides are registered.
    _impl->EndOverlaps(collider);
    // A callback above may have taken it out already.
    if (Impl::ColliderEntry* entry = _impl->Entry(&collider)) {
        // The entry is owned by the list, so it is taken apart before the erase below destroys it.
        _impl->Unbuild(*entry);
        _impl->colliders.erase(&collider);
        std::erase_if(_impl->colliderList, [&](const auto& e) { return e.get() == entry; });
    }
    collider._world = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (!_impl->bodies.contains(&body)) {
        auto entry = std::make_unique<Impl::BodyEntry>();
        entry->body = &body;
        _impl->bodies[&body] = entry.get();
        _impl->bodyList.push_back(std::move(entry));
    }
    body._world = this;
}

// The order keeps pointers valid: colliders let go of the entry, the Bullet body leaves and saves
// its velocities, and then the entry is destroyed.
void PhysicsWorld::Remove(Rigidbody& body) {
    const auto found = _impl->bodies.find(&body);
    if (found == _impl->bodies.end()) {
        return;
    }
    Impl::BodyEntry* entry = found->second;
    // Its colliders are built again at the next step, static or on another body; their overlaps
    // go on as long as they touch.
    for (auto& collider : _impl->colliderList) {
        // Catches triggers carried by the body as well as solid parts; both hold a pointer to the
        // entry.
        if (collider->body == entry) {
            _impl->Unbuild(*collider);
        }
    }
    _impl->DropBody(*entry);
    _impl->bodies.erase(found);
    std::erase_if(_impl->bodyList, [&](const auto& e) { return e.get() == entry; });
    body._world = nullptr;
}

PhysicsWorld& Physics(engine::Engine& engine) {
    return engine.Service<PhysicsWorld>();
}

}  // namespace vornik::physics3d
