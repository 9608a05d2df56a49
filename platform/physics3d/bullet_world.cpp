#include "platform/physics3d/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/physics3d/bullet_math.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/trigger_pairs.h"

namespace vornik::physics3d {

namespace {

bool FinitePose(const btTransform& pose) {
    const btVector3& origin = pose.getOrigin();
    const btQuaternion rotation = pose.getRotation();
    return std::isfinite(origin.x()) && std::isfinite(origin.y()) && std::isfinite(origin.z()) &&
           std::isfinite(rotation.x()) && std::isfinite(rotation.y()) &&
           std::isfinite(rotation.z()) && std::isfinite(rotation.w());
}

}  // namespace
namespace {

constexpr float kLeastMass = 1e-7f;

// What a Bullet object stands for, in its user index.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

bool IsIdentity(const btTransform& pose) {
    return pose.getOrigin() == btVector3(0, 0, 0) && pose.getBasis() == btMatrix3x3::getIdentity();
}

}  // namespace

BulletWorld::BulletWorld(engine::Engine& engine) : _engine(engine) {
    _world.setGravity(btVector3(0, 0, 0));  // applied with the forces, so drag sees it
    _filter.world = this;
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
    // Sleeping objects keep their boxes (Sync wakes what moved), and a batch of new objects
    // finds its pairs in the step rather than one overlap query per insertion.
    _world.setForceUpdateAllAabbs(false);
    _broadphase.m_deferedcollide = true;
}

BulletWorld::~BulletWorld() {
    for (auto& entry : _colliderList) {
        Unbuild(*entry);
    }
    for (auto& body : _bodyList) {
        if (body->rigid) {
            _world.removeRigidBody(body->rigid.get());
        }
    }
}

// --- Joining and leaving -------------------------------------------------------------------

void BulletWorld::Add(Collider& collider) {
    if (_colliders.contains(&collider)) {
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->order = _nextOrder++;
    _colliders[&collider] = entry.get();
    _colliderList.push_back(std::move(entry));
}

void BulletWorld::Remove(Collider& collider) {
    const auto found = _colliders.find(&collider);
    if (found == _colliders.end()) {
        return;
    }
    ColliderEntry* entry = found->second;
    Unbuild(*entry);
    _colliders.erase(found);
    std::erase_if(_colliderList, [&](const auto& e) { return e.get() == entry; });
}

void BulletWorld::Add(Rigidbody& body) {
    if (_bodies.contains(&body)) {
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    _bodies[&body] = entry.get();
    _bodyList.push_back(std::move(entry));
    _bodiesChanged = true;
}

void BulletWorld::Remove(Rigidbody& body) {
    const auto found = _bodies.find(&body);
    if (found == _bodies.end()) {
        return;
    }
    BodyEntry* entry = found->second;
    // Its colliders are built again at the next step, static or on another body; their overlaps
    // go on as long as they touch.
    for (auto& collider : _colliderList) {
        if (collider->body == entry) {
            Unbuild(*collider);
        }
    }
    DropBody(*entry);
    _bodies.erase(found);
    std::erase_if(_bodyList, [&](const auto& e) { return e.get() == entry; });
    _bodiesChanged = true;
}

std::uint64_t BulletWorld::OrderOf(const Collider& collider) const {
    const auto found = _colliders.find(&collider);
    return found == _colliders.end() ? 0 : found->second->order;
}

// --- What Bullet pairs ---------------------------------------------------------------------

bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                  btBroadphaseProxy* p1) const {
    return world->MayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

BulletWorld::BodyEntry* BulletWorld::BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) {
        return static_cast<BodyEntry*>(object->getUserPointer());
    }
    return static_cast<ColliderEntry*>(object->getUserPointer())->body;
}

// One side dynamic (it is pushed), or one side a trigger and the other on a body or a trigger on
// a body; never two parts of one body.
bool BulletWorld::MayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
    const BodyEntry* bodyA = BodyOf(a);
    const BodyEntry* bodyB = BodyOf(b);
    if (bodyA == nullptr && bodyB == nullptr) {
        return false;
    }
    if (bodyA == bodyB) {
        return false;
    }
    const bool dynamicA = bodyA && !bodyA->kinematic && a->getUserIndex() == kBodyObject;
    const bool dynamicB = bodyB && !bodyB->kinematic && b->getUserIndex() == kBodyObject;
    if (dynamicA || dynamicB) {
        return true;
    }
    const bool triggerA = (a->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const bool triggerB = (b->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    return triggerA || triggerB;
}

// --- Building ------------------------------------------------------------------------------

Rigidbody* BulletWorld::AttachedBody(const Collider& collider) const {
    for (engine::SceneObject* at = &collider.object(); at; at = at->parent()) {
        if (Rigidbody* body = at->GetComponent<Rigidbody>(); body && _bodies.contains(body)) {
            return body;
        }
    }
    return nullptr;
}

void BulletWorld::Unbuild(ColliderEntry& entry) {
    if (!entry.built) {
        return;
    }
    if (entry.object) {
        _world.removeCollisionObject(entry.object.get());
        entry.object.reset();
    } else if (entry.body) {
        auto& children = entry.body->children;
        children.erase(std::remove(children.begin(), children.end(), &entry), children.end());
        // The compound holds the shape about to go: the body leaves Bullet until the next step
        // builds it again.
        DropBody(*entry.body);
    }
    entry.shape.reset();
    entry.body = nullptr;
    entry.built = false;
}

void BulletWorld::Build(ColliderEntry& entry, const ShapeKey& key) {
    entry.key = key;
    entry.shape = MakeShape(key);
    entry.body = key.body ? _bodies.at(key.body) : nullptr;
    entry.built = true;
    if (entry.body && !key.trigger) {
        entry.body->children.push_back(&entry);
        entry.body->dirty = true;
        return;
    }
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setUserIndex(kColliderObject);
    entry.object->setUserPointer(&entry);
    int flags =
        entry.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (key.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    entry.object->setCollisionFlags(flags);
    entry.object->forceActivationState(ACTIVE_TAG);  // for its first step: its pairs are new
    entry.asleep = false;
    entry.object->setWorldTransform(ObjectPose(entry));
    _joining.push_back(entry.object.get());
}

btTransform BulletWorld::ObjectPose(const ColliderEntry& entry) const {
    btTransform pose = PoseOf(entry.collider->transform());
    pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBt(entry.key.center));
    return pose;
}

void BulletWorld::DropBody(BodyEntry& body) {
    if (body.rigid) {
        body.body->_velocity = ToGlm(OriginVelocity(body));
        body.body->_angularVelocity = ToGlm(body.rigid->getAngularVelocity());
        _world.removeRigidBody(body.rigid.get());
        body.rigid.reset();
    }
    body.compound.reset();
    body.dirty = true;
}

void BulletWorld::RebuildBody(BodyEntry& body) {
    if (body.rigid) {
        _world.removeRigidBody(body.rigid.get());
    }
    // Keep what the body was doing across the rebuild.
    btVector3 velocity(0, 0, 0), spin(0, 0, 0);
    if (body.rigid) {
        velocity = OriginVelocity(body);
        spin = body.rigid->getAngularVelocity();
    } else {
        // What the body had when it left (or zero), without the changes still to apply.
        const Rigidbody& settings = *body.body;
        velocity = ToBt(settings._velocity - settings._velocityChange);
        spin = ToBt(settings._angularVelocity - settings._angularVelocityChange);
    }
    body.rigid.reset();
    body.compound.reset();
    Configure(body);
    const btTransform bodyPose = PoseOf(body.body->transform());
    for (ColliderEntry* child : body.children) {
        child->local = LocalPose(body, *child);
    }
    // One shape needs no compound, unless it would move a dynamic body's centre off its origin.
    const bool single =
        body.children.size() == 1 && (body.kinematic || IsIdentity(body.children.front()->local));
    btCollisionShape* shape = nullptr;
    body.offset = btTransform::getIdentity();
    if (single) {
        shape = body.children.front()->shape.get();
        body.offset = body.children.front()->local;
    } else {
        body.compound =
            std::make_unique<btCompoundShape>(false, static_cast<int>(body.children.size()));
        for (ColliderEntry* child : body.children) {
            body.compound->addChildShape(child->local, child->shape.get());
        }
        shape = body.compound.get();
    }
    btVector3 inertia(0, 0, 0);
    const float mass = body.kinematic ? 0.0f : body.mass;
    if (!body.kinematic) {
        if (body.children.empty()) {
            inertia = btVector3(1, 1, 1) * mass * 0.1f;
        } else if (single) {
            // As the compound of this one shape would have it (from its bounding box), so a
            // body moves the same whichever way it is built.
            btCompoundShape probe(false, 1);
            probe.addChildShape(body.offset, shape);
            probe.calculateLocalInertia(mass, inertia);
        } else {
            body.compound->calculateLocalInertia(mass, inertia);
        }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose * body.offset;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserIndex(kBodyObject);
    body.rigid->setUserPointer(&body);
    body.rigid->forceActivationState(DISABLE_DEACTIVATION);
    body.asleep = false;
    if (body.kinematic) {
        body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.rigid->setLinearVelocity(velocity);
        body.rigid->setAngularVelocity(spin);
    }
    _joining.push_back(body.rigid.get());
    body.written = bodyPose;
    body.previous = body.current = bodyPose;
    body.placedOrigin = bodyPose.getOrigin();
    body.originVelocity = btVector3(0, 0, 0);
    body.stamp = body.body->transform().worldStamp();
    body.offsetMoved = false;
    body.dirty = false;
}

// A solid part's pose in its body's object; exact for a part on the object itself.
btTransform BulletWorld::LocalPose(const BodyEntry& body, const ColliderEntry& child) const {
    if (&child.collider->object() == &body.body->object()) {
        return btTransform(btQuaternion::getIdentity(), ToBt(child.key.center));
    }
    return PoseOf(body.body->transform()).inverse() * ObjectPose(child);
}

// The velocity of the body's object's origin (only a kinematic body has a shape off it).
btVector3 BulletWorld::OriginVelocity(const BodyEntry& body) {
    return IsIdentity(body.offset) ? body.rigid->getLinearVelocity() : body.originVelocity;
}

// Sleeping objects keep their boxes and are not tested against each other (see the header).
void BulletWorld::Rest(btCollisionObject& object, bool& asleep) {
    if (!asleep) {
        object.forceActivationState(ISLAND_SLEEPING);
        asleep = true;
    }
}

void BulletWorld::Wake(btCollisionObject& object, bool& asleep, int awake) {
    if (asleep) {
        object.forceActivationState(awake);
        asleep = false;
    }
}

// Reads the body's settings; true when they changed what the Bullet body must be.
bool BulletWorld::Configure(BodyEntry& body) {
    const Rigidbody& settings = *body.body;
    const float mass =
        std::isfinite(settings.mass) ? std::max(settings.mass, kLeastMass) : kLeastMass;
    const bool changed = mass != body.mass || settings.isKinematic != body.kinematic;
    body.mass = mass;
    body.kinematic = settings.isKinematic;
    return changed;
}

// --- Stepping ------------------------------------------------------------------------------

void BulletWorld::Sync(float dt) {
    const std::uint64_t structure = _engine.structureVersion();
    const bool restructured = structure != _structure || _bodiesChanged;
    _structure = structure;
    _bodiesChanged = false;
    // Colliders first: a shape, trigger flag or body change means a new Bullet shape.
    for (auto& owned : _colliderList) {
        ColliderEntry& entry = *owned;
        const Collider& collider = *entry.collider;
        if (restructured || !entry.built) {
            entry.attached = AttachedBody(collider);
        }
        const std::uint64_t stamp = collider.transform().worldStamp();
        const bool moved = stamp != entry.stamp;
        if (moved) {
            entry.scale = collider.transform().lossyScale();
        }
        const ShapeKey key = KeyOf(collider, entry.attached, entry.scale);
        if (!entry.built || !(key == entry.key)) {
            Unbuild(entry);
            Build(entry, key);
        } else if (entry.object) {
            if (moved) {
                entry.object->setWorldTransform(ObjectPose(entry));
                Wake(*entry.object, entry.asleep, ACTIVE_TAG);
            } else {
                Rest(*entry.object, entry.asleep);
            }
        } else if (moved && !entry.body->dirty) {
            FollowInBody(entry);
        }
        entry.stamp = stamp;
    }
    for (auto& body : _bodyList) {
        if (Configure(*body) || body->dirty || !body->rigid) {
            RebuildBody(*body);
        }
        Prepare(*body, dt);
    }
    JoinAll();
}

// Bullet's broad phase is a tree grown by insertion, each new object going down the branch
// nearest to it: objects joining in the order they lie (a track laid piece after piece) would
// make it a chain that every later insertion walks down. So a batch joins in a scattered order,
// the same every run: a stride through it of about 0.618 of its length, prime to it.
void BulletWorld::JoinAll() {
    const std::size_t count = _joining.size();
    if (count == 0) {
        return;
    }
    std::size_t stride = std::max<std::size_t>(1, count * 618 / 1000);
    while (std::gcd(stride, count) != 1) {
        ++stride;
    }
    for (std::size_t i = 0; i < count; ++i) {
        btCollisionObject* object = _joining[(i * stride) % count];
        if (btRigidBody* rigid = btRigidBody::upcast(object)) {
            _world.addRigidBody(rigid);
            rigid->setGravity(btVector3(0, 0, 0));  // applied with the forces, so drag sees it
        } else {
            _world.addCollisionObject(object);
        }
    }
    _joining.clear();
}

// A solid part of a body whose object moved against the body's (an animated limb).
void BulletWorld::FollowInBody(ColliderEntry& entry) {
    BodyEntry& body = *entry.body;
    const btTransform local = LocalPose(body, entry);
    if (local == entry.local) {
        return;
    }
    entry.local = local;
    if (!body.compound) {
        // A dynamic body's one shape moved off its origin needs a compound.
        if (body.kinematic) {
            body.offset = local;
            body.offsetMoved = true;
        } else {
            body.dirty = true;
        }
        return;
    }
    const auto& children = body.children;
    const auto index = std::find(children.begin(), children.end(), &entry) - children.begin();
    body.compound->updateChildTransform(static_cast<int>(index), local);
}

void BulletWorld::Prepare(BodyEntry& entry, float dt) {
    Rigidbody& body = *entry.body;
    btRigidBody& rigid = *entry.rigid;
    if (entry.kinematic) {
        const std::uint64_t stamp = body.transform().worldStamp();
        if (stamp != entry.stamp || entry.offsetMoved) {
            // Bullet takes the kinematic body's velocity from this move.
            const btTransform pose = PoseOf(body.transform());
            rigid.setWorldTransform(pose * entry.offset);
            entry.originVelocity = (pose.getOrigin() - entry.placedOrigin) / dt;
            entry.placedOrigin = pose.getOrigin();
            Wake(rigid, entry.asleep, DISABLE_DEACTIVATION);
            entry.stamp = stamp;
            entry.offsetMoved = false;
        } else if (!entry.asleep) {
            // Still: what Bullet's step would find, without the step.
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            entry.originVelocity = btVector3(0, 0, 0);
            Rest(rigid, entry.asleep);
        }
    } else if (body._stopped) {
        // Held still where it last had a finite pose (WriteBack).
        rigid.setWorldTransform(entry.written);
        rigid.setInterpolationWorldTransform(entry.written);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        const btTransform pose = PoseOf(body.transform());
        if (!(pose == entry.written)) {
            // Moved from code since the last step: the body goes where the object is.
            rigid.setWorldTransform(pose);
            rigid.setInterpolationWorldTransform(pose);
            entry.written = pose;
            entry.previous = entry.current = pose;  // no blending across a teleport
        }
        const float inverseMass = 1.0f / entry.mass;
        glm::vec3 velocity = ToGlm(rigid.getLinearVelocity());
        if (body.useGravity) {
            velocity += gravity * dt;
        }
        velocity += (body._force * inverseMass + body._acceleration) * dt +
                    body._impulse * inverseMass + body._velocityChange;
        velocity *= std::max(0.0f, 1.0f - std::max(0.0f, Finite0(body.drag)) * dt);

        rigid.updateInertiaTensor();
        const btMatrix3x3& inverseInertia = rigid.getInvInertiaTensorWorld();
        glm::vec3 spin = ToGlm(rigid.getAngularVelocity());
        spin += ToGlm(inverseInertia * ToBt(body._torque * dt + body._angularImpulse)) +
                body._angularAcceleration * dt + body._angularVelocityChange;
        spin *= std::max(0.0f, 1.0f - std::max(0.0f, Finite0(body.angularDrag)) * dt);
        rigid.setLinearVelocity(ToBt(velocity));
        rigid.setAngularVelocity(ToBt(spin));
    }
    body._force = body._acceleration = body._impulse = body._velocityChange = glm::vec3(0.0f);
    body._torque = body._angularAcceleration = body._angularImpulse = body._angularVelocityChange =
        glm::vec3(0.0f);
}

void BulletWorld::WriteBack() {
    for (auto& entry : _bodyList) {
        if (!entry->rigid) {
            continue;
        }
        Rigidbody& body = *entry->body;
        btRigidBody& rigid = *entry->rigid;
        body._velocity = ToGlm(OriginVelocity(*entry));
        body._angularVelocity = ToGlm(rigid.getAngularVelocity());
        if (entry->kinematic || body._stopped) {
            continue;
        }
        const btTransform& pose = rigid.getWorldTransform();
        if (!FinitePose(pose) || !Finite(body._velocity) || !Finite(body._angularVelocity)) {
            body._stopped = true;
            body._velocity = body._angularVelocity = glm::vec3(0.0f);
            rigid.setWorldTransform(entry->written);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            // Shown still where it last was.
            entry->previous = entry->current;
            log::Error(
                "the body's pose is no longer a finite number; it is stopped where it last was",
                body.Context());
            continue;
        }
        entry->previous = entry->current;
        entry->current = pose;
        engine::Transform& transform = body.transform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
        // What the object now reads, rounding included, so only a real move counts as one.
        entry->written = PoseOf(transform);
    }
}

void BulletWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) {
        return;
    }
    Sync(dt);
    _world.stepSimulation(dt, 0, dt);
    WriteBack();
}

void BulletWorld::ShowInterpolated(float share) {
    const auto shows = [](const BodyEntry& entry) {
        return entry.rigid && !entry.kinematic &&
               entry.body->interpolation == RigidbodyInterpolation::Interpolate;
    };
    bool any = false;
    // Looked at before anything is written, as writing a parent moves its children.
    for (auto& entry : _bodyList) {
        if (shows(*entry)) {
            entry->moved = !(PoseOf(entry->body->transform()) == entry->written);
            any = true;
        }
    }
    if (!any) {
        return;
    }
    const float t = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 1.0f;
    for (auto& entry : _bodyList) {
        if (!shows(*entry) || entry->moved) {
            continue;  // one moved by code keeps where it was put: the next step takes it there
        }
        const btVector3 at = entry->previous.getOrigin().lerp(entry->current.getOrigin(), t);
        const btQuaternion turn =
            entry->previous.getRotation().slerp(entry->current.getRotation(), t);
        engine::Transform& transform = entry->body->transform();
        transform.SetPosition(ToGlm(at));
        transform.SetRotation(ToGlm(turn));
    }
    for (auto& entry : _bodyList) {
        if (shows(*entry) && !entry->moved) {
            entry->written = PoseOf(entry->body->transform());
        }
    }
}

// --- Contacts ------------------------------------------------------------------------------

const BulletWorld::ColliderEntry* BulletWorld::EntryOf(const btCollisionObject* object,
                                                       int childIndex) const {
    if (object->getUserIndex() == kColliderObject) {
        return static_cast<const ColliderEntry*>(object->getUserPointer());
    }
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) {
        return body->children[static_cast<std::size_t>(childIndex)];
    }
    return body->children.size() == 1 ? body->children.front() : nullptr;
}

void BulletWorld::ScanContacts(TriggerPairs& pairs) const {
    const int manifolds = _dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold =
            const_cast<btCollisionDispatcher&>(_dispatcher).getManifoldByIndexInternal(m);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0) {
                continue;
            }
            const ColliderEntry* a = EntryOf(objectA, point.m_index0);
            const ColliderEntry* b = EntryOf(objectB, point.m_index1);
            if (a && b) {
                pairs.Touching(*a->collider, a->order, *b->collider, b->order);
            }
            // Bullet keeps a manifold for each pair of shapes, a compound's children each their
            // own, so the other points name the same pair.
            break;
        }
    }
}

}  // namespace vornik::physics3d
