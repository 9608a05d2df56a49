#pragma once

// The shape of a 2D collider, on a scene object. It joins the body of the rigid body on its object
// or the nearest ancestor; with none, it is static, on a body of its own that follows the object's
// transform. The shape is placed by the object's pose relative to that body, the offset and the
// object's scale (read when the collider joins). A trigger reports overlaps and pushes nothing.
// Disabling the collider takes it out of the world and ends its contacts.
//
// Shapes that Box2D cannot take (a polygon that is not convex or has more than 8 points, points
// closer than 0.005, a box or circle without size) are reported once as an error naming the
// object, and the collider stays out of the world.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene_data/described.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace vornik::physics2d {

class PhysicsWorld2D;
class Rigidbody2D;

// A collider's shape in world units, for drawing.
struct ShapeOutline {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Polygon;
    glm::vec2 centre{0};
    float radius = 0;
    float angle = 0;  // radians: the circle's turn, so a drawing can show it rolling
    std::vector<glm::vec2> points;
};

// Where a shape's own points go: p ↦ position + rotate(angle) × (scale × (p + offset)).
struct ShapeFrame {
    glm::vec2 position{0};
    float angle = 0;
    glm::vec2 scale{1};
    glm::vec2 offset{0};
    glm::vec2 Apply(glm::vec2 point) const;
};

class Collider2D : public engine::Component {
  public:
    // What a scene may give (metres; docs/input-limits.md). Box2D is tuned for moving shapes of
    // 0.1 to 10 m near their body; past these its mass computation asserts or its floats run out.
    static constexpr double kMaxOffset = 1000;
    static constexpr double kMaxSize = 10000;
    static constexpr double kMaxPoint = 100000;
    // How far from its body's origin a shape's points may lie once placed (offset, scale and the
    // object's pose relative to the body applied): a moving body's inertia is computed about
    // the origin in floats, which a shape 10 000 m away makes negative.
    static constexpr float kMaxMovingReach = 1000;
    static constexpr float kMaxStaticReach = 100000;

    ~Collider2D() override;

    glm::vec2 offset{0};
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;

    // The rigid body it is a fixture of; null for a static collider or one not in the world.
    Rigidbody2D* attachedRigidbody() const { return _attached; }
    // In the world now.
    bool joined() const { return _fixtures.size() > 0; }
    // The shape as it stands in the world; false when the collider is not in it.
    bool Outline(ShapeOutline& outline) const;

    template <class D>
    static void Describe(D& d) {
        d.Field("offset", &Collider2D::offset)
            .Valid(-kMaxOffset, kMaxOffset)
            .Field("isTrigger", &Collider2D::isTrigger)
            .Field("friction", &Collider2D::friction, 0, 1)
            .Valid(0, 1000)
            .Field("bounciness", &Collider2D::bounciness, 0, 1)
            .Valid(0, 10);
    }

  protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Adds the shape's fixtures to body with the definition's material, the shape's points
    // placed by frame; empty error when it went in.
    virtual void AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                             std::string& error) = 0;
    // For shapes: adds one fixture and keeps it.
    void Keep(b2Fixture* fixture) { _fixtures.push_back(fixture); }

  private:
    friend class PhysicsWorld2D;

    // Into the world: onto the attached rigid body's body, or a static body of its own.
    void Join(PhysicsWorld2D& world);
    // Out of it: fixtures (and its own body) destroyed; contacts end.
    void Leave();
    // Box2D destroyed a fixture with its body.
    void FixtureGone(b2Fixture* fixture);

    PhysicsWorld2D* _world = nullptr;
    Rigidbody2D* _attached = nullptr;
    b2Body* _ownBody = nullptr;
    std::vector<b2Fixture*> _fixtures;
    bool _failed = false;         // the shape was refused; not tried again until re-enabled
    std::uint64_t _ownStamp = 0;  // the transform's world stamp its own body was placed from
};

}  // namespace vornik::physics2d
