/*
 * Drives one Box2D world from three engine hooks and turns its fixture contacts into component
 * callbacks. Components only sign up on the lists here; the Box2D objects behind them are made at
 * the start of the next step. Transform stamps tell who moved an object: one that differs from the
 * stamp recorded after the last write means code did, and the body follows. Contacts pass from the
 * listener through the pair counts into a queue, which is emptied outside the Box2D step, because
 * callbacks may create or destroy things that a locked world cannot change.
 */
#include "platform/physics2d/physics_world_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/engine/engine.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/pose_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"

namespace vornik::physics2d {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::size_t kQueueRoom = 64;

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Calls the 2D contact callback on every component of the object. By index: a callback may add
// components.
template <class Call>
void CallComponents(engine::Engine& engine, engine::SceneObject& object, Call&& call) {
    // The size is read anew on each pass, so a component that a callback adds at the end is called
    // in the same round.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        engine::Component& component = *object.components()[i];
        engine.Invoke(component, [&] { call(component); });
    }
}

}  // namespace

// Box2D's callbacks: contacts are counted by collider pair and queued; destroyed fixtures and
// joints are let go by their components.
class PhysicsWorld2D::Listener : public b2ContactListener, public b2DestructionListener {
  public:
    explicit Listener(PhysicsWorld2D& world) : _world(world) {}

    void BeginContact(b2Contact* contact) override { Contact(contact, +1); }
    void EndContact(b2Contact* contact) override { Contact(contact, -1); }

    void SayGoodbye(b2Joint* joint) override {
        // Box2D calls this for a joint that goes because one of its bodies is destroyed. With the
        // pointer cleared, Join tries to build the joint again on a later step if the component is
        // still listed.
        if (auto* wheel = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) {
            wheel->_joint = nullptr;
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* collider = ColliderOf(fixture)) {
            collider->FixtureGone(fixture);
        }
    }

  private:
    void Contact(b2Contact* contact, int delta) {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fixtureA);
        Collider2D* b = ColliderOf(fixtureB);
        // Both ends need a collider to report to, and a collider made of several fixtures does not
        // touch itself.
        if (a == nullptr || b == nullptr || a == b) {
            return;
        }
        Queued event;
        const bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
        if (delta > 0) {
            event.kind = trigger ? Kind::TriggerBegin : Kind::CollisionBegin;
            if (!trigger) {
                b2WorldManifold manifold;
                contact->GetWorldManifold(&manifold);
                event.pointCount = std::min(contact->GetManifold()->pointCount, 2);
                for (int i = 0; i < event.pointCount; ++i) {
                    // Box2D's normal points from A to B; A's side sees it pointing away from B.
                    event.points[i].point = {manifold.points[i].x, manifold.points[i].y};
                    // With A as the ground and B resting on it, Box2D gives (0, 1) and (0, -1) is
                    // stored, which is A's view. Deliver turns it round for B.
                    event.points[i].normal = {-manifold.normal.x, -manifold.normal.y};
                }
            }
        } else {
            event.kind = trigger ? Kind::TriggerEnd : Kind::CollisionEnd;
        }
        _world.Touch(a, b, delta, event);
    }

    PhysicsWorld2D& _world;
};

PhysicsWorld2D::PhysicsWorld2D(engine::Engine& engine)
    : _engine(engine),
      _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      _listener(std::make_unique<Listener>(*this)) {
    _world->SetContactListener(_listener.get());
    _world->SetDestructionListener(_listener.get());
    // The queues swap buffers at each delivery, so both start with room for a busy step.
    _queue.reserve(kQueueRoom);
    _delivering.reserve(kQueueRoom);
    _pairs.reserve(kQueueRoom);
    _stepHook = engine.AddHook(engine::Hook::FixedStep, "physics2d step",
                               [this](engine::Engine& e) { Step(e.time().fixedDeltaTime()); });
    _contactHook = engine.AddHook(engine::Hook::AfterFixedStep, "physics2d contacts",
                                  [this](engine::Engine&) { DeliverContacts(); });
    _showHook = engine.AddHook(
        engine::Hook::AfterFixedSteps, "physics2d interpolation", [this](engine::Engine& e) {
            const engine::Time& time = e.time();
            ShowInterpolated((time.time() - time.fixedTime()) / time.fixedDeltaTime());
        });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    _engine.RemoveHook(_stepHook);
    _engine.RemoveHook(_contactHook);
    _engine.RemoveHook(_showHook);
    // Components outliving the world (none should) must not reach it.
    for (Rigidbody2D* body : _bodies) {
        // With no world set, the component's later OnDisable or destructor does not call Remove on
        // a world that is gone.
        body->_world = nullptr;
        body->_body = nullptr;
    }
    for (Collider2D* collider : _colliders) {
        collider->_world = nullptr;
        collider->_fixtures.clear();
        collider->_ownBody = nullptr;
        collider->_attached = nullptr;
    }
    for (WheelJoint2D* joint : _joints) {
        joint->_world = nullptr;
        joint->_joint = nullptr;
    }
    // Members are destroyed in reverse order, so the listener goes before the Box2D world, which
    // must not be left pointing at it.
    _world->SetContactListener(nullptr);
    _world->SetDestructionListener(nullptr);
}

glm::vec2 PhysicsWorld2D::gravity() const {
    const b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(glm::vec2 gravity) {
    _world->SetGravity({gravity.x, gravity.y});
}

int PhysicsWorld2D::BodyCount() const {
    return _world->GetBodyCount();
}

void PhysicsWorld2D::Add(Rigidbody2D& body) {
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) {
        // A new body goes to the end whatever its depth, so the list has to be sorted again before
        // poses are written.
        _bodies.push_back(&body);
        _bodiesSorted = false;
    }
}

void PhysicsWorld2D::Remove(Rigidbody2D& body) {
    // Off the list first: DestroyBody delivers the contacts it ends, and those callbacks can reach
    // this world again.
    std::erase(_bodies, &body);
    body.DestroyBody();
}

void PhysicsWorld2D::Add(Collider2D& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) {
        _colliders.push_back(&collider);
    }
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    std::erase(_colliders, &collider);
    collider.Leave();
}

void PhysicsWorld2D::Add(WheelJoint2D& joint) {
    if (std::find(_joints.begin(), _joints.end(), &joint) == _joints.end()) {
        _joints.push_back(&joint);
    }
}

void PhysicsWorld2D::Remove(WheelJoint2D& joint) {
    std::erase(_joints, &joint);
    joint.Leave();
}

void PhysicsWorld2D::SetColliderJoined(Collider2D& collider, bool joined) {
    std::erase(_joinedColliders, &collider);
    if (joined) {
        _joinedColliders.push_back(&collider);
    }
}

void PhysicsWorld2D::ForgetPairs(const Collider2D& collider) {
    // Pairs are matched by address alone, so a count left behind could be taken for that of a new
    // collider at the same address. An end that arrives for a dropped pair finds nothing in Touch
    // and is ignored.
    std::erase_if(_pairs,
                  [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; });
}

void PhysicsWorld2D::Touch(const Collider2D* a, const Collider2D* b, int delta, Queued& event) {
    // Two colliders may be reported in either order; sorting by address gives both orders one
    // entry. The event keeps the reported order, since its normals are from a's side.
    const Collider2D* low = std::min(a, b);
    const Collider2D* high = std::max(a, b);
    auto pair = std::find_if(_pairs.begin(), _pairs.end(),
                             [&](const Pair& p) { return p.a == low && p.b == high; });
    // A wheel rolling over the joint between two segments of a chain counts 1, 2, 1, 0: the first
    // begin and the last end are queued, and the two changes between are only counted.
    if (delta > 0) {
        if (pair != _pairs.end()) {
            ++pair->touching;
            return;
        }
        _pairs.push_back(Pair{low, high, 1});
    } else {
        if (pair == _pairs.end()) {
            return;
        }
        if (--pair->touching > 0) {
            return;
        }
        *pair = _pairs.back();
        _pairs.pop_back();
    }
    event.a = const_cast<Collider2D*>(a);
    event.b = const_cast<Collider2D*>(b);
    // Taken now, because by delivery the collider may no longer be attached to the body that was
    // in the contact.
    event.bodyA = a->attachedRigidbody();
    event.bodyB = b->attachedRigidbody();
    _queue.push_back(std::move(event));
}

void PhysicsWorld2D::Step(float dt) {
    Join();
    PosesIn();
    _stepping = true;
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    _stepping = false;
    PosesOut();
}

void PhysicsWorld2D::Join() {
    for (Rigidbody2D* body : _bodies) {
        if (body->_body == nullptr) {
            body->CreateBody(*this);
        }
    }
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        Collider2D* collider = _colliders[i];
        if (!collider->joined() && !collider->_failed) {
            collider->Join(*this);
        }
    }
    // Mass comes after the colliders because ApplyMass scales the inertia of the fixtures the body
    // has by then.
    for (Rigidbody2D* body : _bodies) {
        if (body->_massDirty && body->_body != nullptr) {
            body->ApplyMass();
        }
    }
    for (WheelJoint2D* joint : _joints) {
        // Also takes in a joint that Box2D dropped with one of its bodies, and one whose earlier
        // Join left it without a joint.
        if (joint->_joint == nullptr) {
            joint->Join(*this);
        }
    }
}

void PhysicsWorld2D::PosesIn() {
    for (Rigidbody2D* body : _bodies) {
        if (body->_body == nullptr) {
            continue;
        }
        // Moved from code (or with a parent) since the last step: the body goes there.
        const std::uint64_t stamp = body->transform().worldStamp();
        if (stamp != body->_writtenStamp) {
            const Pose2D pose = ReadPose(body->transform());
            body->_body->SetTransform({pose.position.x, pose.position.y}, pose.angle);
            // SetTransform does not wake a sleeping body, which would otherwise hang where it was
            // put.
            body->_body->SetAwake(true);
            body->_writtenStamp = stamp;
            body->_previous = body->_current = pose;  // no blending across a teleport
        }
    }
    for (Collider2D* collider : _joinedColliders) {
        if (collider->_ownBody == nullptr) {
            continue;
        }
        const std::uint64_t stamp = collider->transform().worldStamp();
        if (stamp != collider->_ownStamp) {
            const Pose2D pose = ReadPose(collider->transform());
            collider->_ownBody->SetTransform({pose.position.x, pose.position.y}, pose.angle);
            collider->_ownStamp = stamp;
        }
    }
}

void PhysicsWorld2D::SortBodies() {
    if (!_bodiesSorted) {
        std::stable_sort(
            _bodies.begin(), _bodies.end(),
            [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->_depth < b->_depth; });
        _bodiesSorted = true;
    }
}

void PhysicsWorld2D::PosesOut() {
    // WritePose sets a world pose, so the order matters: with a car going from x 1 to 2 and its
    // wheel written at 3, writing the car afterwards would carry the wheel to 4.
    SortBodies();
    for (Rigidbody2D* body : _bodies) {
        if (body->_body == nullptr || body->_bodyType == RigidbodyType2D::Static ||
            !body->KeepFinite()) {
            continue;
        }
        const b2Vec2 at = body->_body->GetPosition();
        body->_previous = body->_current;
        body->_current = {{at.x, at.y}, body->_body->GetAngle()};
        WritePose(body->transform(), body->_current);
    }
    // Stamped once every body has written: a parent's move also moves its children.
    for (Rigidbody2D* body : _bodies) {
        if (body->_body != nullptr) {
            body->_writtenStamp = body->transform().worldStamp();
        }
    }
}

void PhysicsWorld2D::ShowInterpolated(float share) {
    const bool any = std::any_of(_bodies.begin(), _bodies.end(), [](const Rigidbody2D* body) {
        return body->interpolation == RigidbodyInterpolation2D::Interpolate;
    });
    if (!any) {
        return;
    }
    // A share that is not finite shows the latest pose. Outside 0 to 1 it is held at the nearer
    // end, so no body is shown beyond its last step.
    const float t = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 1.0f;
    SortBodies();
    // One that code moved since the last step keeps where it was put: the next step takes it
    // there. Looked at before anything is written, as writing a parent moves its children.
    for (Rigidbody2D* body : _bodies) {
        body->_moved =
            body->_body != nullptr && body->transform().worldStamp() != body->_writtenStamp;
    }
    // Parents first; a body that does not interpolate shows its own pose, wherever a parent
    // that does now stands.
    for (Rigidbody2D* body : _bodies) {
        if (body->_body == nullptr || body->_bodyType == RigidbodyType2D::Static || body->_moved) {
            continue;
        }
        Pose2D shown = body->_current;
        if (body->interpolation == RigidbodyInterpolation2D::Interpolate) {
            // At a share of 0.25 (0.005 s after a step of 0.02 s) a body that went from x 1 to 2
            // shows at 1.25, so the picture runs up to one step behind the simulation.
            shown.position =
                body->_previous.position + (body->_current.position - body->_previous.position) * t;
            // Box2D's angle runs on past a full turn without wrapping, so a plain blend does not
            // spin back: halfway from 3.1 to 3.3 is 3.2.
            shown.angle =
                body->_previous.angle + (body->_current.angle - body->_previous.angle) * t;
        }
        WritePose(body->transform(), shown);
    }
    // What the next step finds unmoved, unless code moves it.
    for (Rigidbody2D* body : _bodies) {
        if (body->_body != nullptr && !body->_moved) {
            // Without the new stamp PosesIn would take the blended pose for a move by code and set
            // the body back to it on the next step.
            body->_writtenStamp = body->transform().worldStamp();
        }
    }
}

void PhysicsWorld2D::ContactsEndedOutsideStep() {
    if (!_stepping) {
        DeliverContacts();
    }
}

void PhysicsWorld2D::DeliverContacts() {
    if (_inDelivery) {
        return;  // the delivery under way takes what a callback ended
    }
    _inDelivery = true;
    // Callbacks can queue more contacts. Those go to _queue while the inner loop reads
    // _delivering, so the entries being read stay in place, and the outer loop goes round until
    // nothing new has come.
    while (!_queue.empty()) {
        _delivering.swap(_queue);
        for (const Queued& queued : _delivering) {
            if (queued.a.Get() == nullptr || queued.b.Get() == nullptr) {
                continue;
            }
            Deliver(queued, false);
            Deliver(queued, true);
        }
        _delivering.clear();
    }
    _inDelivery = false;
}

void PhysicsWorld2D::Deliver(const Queued& queued, bool fromB) {
    Collider2D& self = fromB ? *queued.b.Get() : *queued.a.Get();
    Collider2D& other = fromB ? *queued.a.Get() : *queued.b.Get();
    Rigidbody2D* body = fromB ? queued.bodyB.Get() : queued.bodyA.Get();
    Rigidbody2D* otherBody = fromB ? queued.bodyA.Get() : queued.bodyB.Get();
    ContactPoint2D points[2];
    for (int i = 0; i < queued.pointCount; ++i) {
        points[i] = queued.points[i];
        if (fromB) {
            // Stored from A's side, so B gets the opposite direction; working on a copy leaves the
            // queued event as it was.
            points[i].normal = -points[i].normal;
        }
    }
    const Collision2D collision(other, otherBody, self, body,
                                std::span<const ContactPoint2D>(points, queued.pointCount));
    const auto call = [&](engine::Component& component) {
        switch (queued.kind) {
            case Kind::CollisionBegin:
                component.OnCollisionEnter2D(collision);
                break;
            case Kind::CollisionEnd:
                component.OnCollisionExit2D(collision);
                break;
            case Kind::TriggerBegin:
                component.OnTriggerEnter2D(other);
                break;
            case Kind::TriggerEnd:
                component.OnTriggerExit2D(other);
                break;
        }
    };
    engine::SceneObject& own = self.object();
    CallComponents(_engine, own, call);
    // With the rigid body on the collider's own object, the components there have been called
    // already; a second round would tell them twice.
    if (body != nullptr && &body->object() != &own) {
        CallComponents(_engine, body->object(), call);
    }
}

}  // namespace vornik::physics2d
