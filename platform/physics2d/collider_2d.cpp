/*
 * Moves a collider in and out of the Box2D world. Enabling only registers it with PhysicsWorld2D;
 * Join later builds the fixtures, on a rigid body's body or on a static one of its own, and Leave
 * takes them down again. A non-empty fixture list is what counts as being in the world, so each
 * path that ends membership has to empty it.
 */
#include "platform/physics2d/collider_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/log/log.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/pose_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace vornik::physics2d {

glm::vec2 ShapeFrame::Apply(glm::vec2 point) const {
    // Offset is added before scaling, so it scales too: point 0.5, offset 1 and scale 2 give 3,
    // which is then turned and moved.
    return position + Rotate(scale * (point + offset), angle);
}

Collider2D::~Collider2D() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void Collider2D::OnEnable() {
    _world = &engine().Service<PhysicsWorld2D>();
    _failed = false;
    _world->Add(*this);
}

void Collider2D::OnDisable() {
    if (_world != nullptr) {
        // The pointer is cleared only after Remove, because Leave does nothing once it is null.
        _world->Remove(*this);
        _world = nullptr;
    }
}

void Collider2D::Join(PhysicsWorld2D& world) {
    const Pose2D pose = ReadPose(transform());
    const glm::vec3 scale = transform().lossyScale();
    ShapeFrame frame;
    frame.scale = {scale.x, scale.y};
    frame.offset = offset;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = GetComponentInParent<Rigidbody2D>();
    if (rigidbody != nullptr && rigidbody->body() != nullptr) {
        const Pose2D bodyPose = ReadPose(rigidbody->transform());
        // Turning the world difference back by the body's angle gives body-local coordinates: a
        // body at (10, 0) turned 90 degrees sees a collider at (10, 2) at (2, 0).
        frame.position = Rotate(pose.position - bodyPose.position, -bodyPose.angle);
        frame.angle = pose.angle - bodyPose.angle;
        body = rigidbody->body();
        _attached = rigidbody;
    } else {
        // Also taken when a rigid body exists but has no Box2D body yet. The body carries the
        // pose, so the frame keeps zero position and angle.
        b2BodyDef definition;
        definition.type = b2_staticBody;
        definition.position = {pose.position.x, pose.position.y};
        definition.angle = pose.angle;
        _ownBody = world.box2d().CreateBody(&definition);
        _ownStamp = transform().worldStamp();
        body = _ownBody;
    }
    b2FixtureDef definition;
    definition.friction = friction;
    definition.restitution = bounciness;
    definition.isSensor = isTrigger;
    // Only the body's mass counts; shapes at density 1 spread it (Rigidbody2D::ApplyMass).
    definition.density = isTrigger ? 0.0f : 1.0f;
    // Lets code holding only a Box2D fixture find its collider.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    std::string error;
    AddFixtures(*body, frame, definition, error);
    if (!error.empty()) {
        log::Error(TypeName() + " on " + object().name + ": " + error +
                       "; the collider stays out of the physics world",
                   Context());
        _failed = true;
        // Leave also clears fixtures kept before the error, and the static body made above.
        Leave();
        return;
    }
    if (_attached != nullptr) {
        _attached->_massDirty = true;
    }
    world.SetColliderJoined(*this, true);
}

void Collider2D::Leave() {
    if (_world == nullptr) {
        return;
    }
    // Fixtures go before the body: destroying a body frees its fixtures, which would leave these
    // pointers dangling.
    for (b2Fixture* fixture : _fixtures) {
        fixture->GetBody()->DestroyFixture(fixture);
    }
    _fixtures.clear();
    if (_attached != nullptr) {
        _attached->_massDirty = true;
        _attached = nullptr;
    }
    if (_ownBody != nullptr) {
        _world->box2d().DestroyBody(std::exchange(_ownBody, nullptr));
    }
    _world->SetColliderJoined(*this, false);
    _world->ForgetPairs(*this);
    _world->ContactsEndedOutsideStep();
}

// Box2D is already destroying the fixture, so it is only forgotten here, and the collider counts
// as out once the last one goes.
void Collider2D::FixtureGone(b2Fixture* fixture) {
    std::erase(_fixtures, fixture);
    if (_fixtures.empty()) {
        _attached = nullptr;
        if (_world != nullptr) {
            _world->SetColliderJoined(*this, false);
            _world->ForgetPairs(*this);
        }
    }
}

bool Collider2D::Outline(ShapeOutline& outline) const {
    // Cleared first so a reused outline does not pile up points; on false its other fields keep
    // their old values.
    outline.points.clear();
    if (_fixtures.empty()) {
        return false;
    }
    const b2Body* body = _fixtures.front()->GetBody();
    const b2Transform& pose = body->GetTransform();
    const auto world = [&](const b2Vec2& local) {
        const b2Vec2 p = b2Mul(pose, local);
        return glm::vec2(p.x, p.y);
    };
    outline.angle = body->GetAngle();
    for (const b2Fixture* fixture : _fixtures) {
        const b2Shape* shape = fixture->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                outline.kind = ShapeOutline::Kind::Circle;
                outline.centre = world(circle->m_p);
                outline.radius = circle->m_radius;
                break;
            }
            case b2Shape::e_polygon: {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                outline.kind = ShapeOutline::Kind::Polygon;
                for (int i = 0; i < polygon->m_count; ++i) {
                    outline.points.push_back(world(polygon->m_vertices[i]));
                }
                break;
            }
            case b2Shape::e_chain: {
                const auto* chain = static_cast<const b2ChainShape*>(shape);
                outline.kind = ShapeOutline::Kind::Chain;
                // A looped chain stores its first vertex again at the end, so its points come out
                // closed.
                for (int i = 0; i < chain->m_count; ++i) {
                    outline.points.push_back(world(chain->m_vertices[i]));
                }
                break;
            }
            default:
                break;
        }
    }
    return true;
}

}  // namespace vornik::physics2d
