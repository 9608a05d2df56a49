// The four collider shapes: checking their points the way Box2D needs them and handing them over.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/polygon_collider_2d.h"

namespace vornik::physics2d {
namespace {

// Box2D merges points closer than this and refuses chains with such neighbours.
constexpr float kShortest = 2 * b2_linearSlop;

b2Vec2 Box2D(glm::vec2 p) {
    return {p.x, p.y};
}

// Trims the six decimals of std::to_string: 0.250000 becomes "0.25", and 2.000000 becomes "2." and
// then "2". The point stops the trimming, so 100 keeps its zeros.
std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Six significant digits with an exponent where needed, so a far-off coordinate reads 1e+20 in the
// message and not as a long row of digits.
std::string Short(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Empty when every placed point (and a circle's radius around it) stays within reach of the
// body's origin, else what is wrong: Box2D takes only finite shapes, and a moving body's
// inertia about its origin turns negative (an assertion) for a shape far from it.
std::string CheckReach(const b2Body& body, const std::vector<glm::vec2>& placed, float radius,
                       const char* what) {
    // Kinematic bodies count as moving here and get the same reach as dynamic ones.
    const bool moving = body.GetType() != b2_staticBody;
    const float reach = moving ? Collider2D::kMaxMovingReach : Collider2D::kMaxStaticReach;
    for (const glm::vec2 point : placed) {
        // Must come before the reach test: a NaN compares false with everything and would pass it.
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(radius)) {
            return std::string("the ") + what +
                   " is not a finite shape once placed (its offset, its object's scale and pose "
                   "applied)";
        }
        // Each axis is tested by itself, so the allowed area is a square around the body's origin.
        // A circle at (3, 4) with radius 2 reaches 5 along x and 6 along y, and the 6 decides.
        if (std::abs(point.x) + radius > reach || std::abs(point.y) + radius > reach) {
            return std::string("the ") + what + " reaches (" + Short(point.x) + ", " +
                   Short(point.y) + ") from its body, farther than the " + Short(reach) + " m " +
                   (moving ? "a moving" : "a static") + " body's shapes may lie from it";
        }
    }
    // An empty list of points also ends here without an error; for a polygon, CheckConvex then
    // refuses the count.
    return {};
}

// Positive when b points counter-clockwise from a: (1, 0) and (0, 1) give 1, swapped they give -1.
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// A convex polygon of 3..8 points with no two neighbours closer than kShortest, in either
// winding; empty when it is one, else what is wrong.
std::string CheckConvex(const std::vector<glm::vec2>& points) {
    const std::size_t count = points.size();
    if (count < 3 || count > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        return "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points, not " +
               std::to_string(count);
    }
    // Zero until the first corner has been measured, so that corner may turn either way and sets
    // the winding for the rest.
    float sign = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % count];
        // The indices wrap round, so the closing side and the corners at both of its ends are
        // checked too.
        const glm::vec2 c = points[(i + 2) % count];
        if (glm::distance(a, b) < kShortest) {
            return "points " + std::to_string(i) + " and " + std::to_string((i + 1) % count) +
                   " are closer than " + Number(kShortest);
        }
        const float turn = Cross(b - a, c - b);
        // A corner that is nearly straight is refused as well as one turning against the corner
        // before it. The unit square gives 1 at each corner, or -1 at each when mirrored by a
        // negative scale, and both pass.
        if (std::abs(turn) < 1e-7f || (sign != 0 && (turn > 0) != (sign > 0))) {
            return "the polygon is not convex (at point " + std::to_string((i + 1) % count) + ")";
        }
        sign = turn;
    }
    return {};
}

// The points must have passed CheckConvex: the array has room for b2_maxPolygonVertices and the
// count is not tested again. Set builds the hull itself, so either winding will do. CreateFixture
// clones the shape, which may therefore be a local; definition.shape has to be set anew before the
// definition is used again.
b2Fixture* AddPolygon(b2Body& body, const std::vector<glm::vec2>& points,
                      b2FixtureDef& definition) {
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < points.size(); ++i) {
        vertices[i] = Box2D(points[i]);
    }
    b2PolygonShape shape;
    shape.Set(vertices, static_cast<int32>(points.size()));
    definition.shape = &shape;
    return body.CreateFixture(&definition);
}

}  // namespace

void BoxCollider2D::AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                                std::string& error) {
    // A negative size only swaps corners and so reverses the winding, which CheckConvex accepts.
    const glm::vec2 half = size * 0.5f;
    std::vector<glm::vec2> corners{frame.Apply({-half.x, -half.y}), frame.Apply({half.x, -half.y}),
                                   frame.Apply({half.x, half.y}), frame.Apply({-half.x, half.y})};
    error = CheckReach(body, corners, 0, "box");
    if (!error.empty()) {
        return;
    }
    error = CheckConvex(corners);
    if (!error.empty()) {
        // Replaces the message about point numbers, which mean nothing to someone who set a size.
        // The size shown is the one before scaling, so a box of size 1 can be refused because its
        // object is scaled very small.
        error = "the box of size (" + Number(size.x) + ", " + Number(size.y) + ") is too small";
        return;
    }
    Keep(AddPolygon(body, corners, definition));
}

void CircleCollider2D::AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                                   std::string& error) {
    // A circle cannot become an ellipse, so the larger scale wins, without its sign: radius 0.5 at
    // scale (2, -3) gives 1.5.
    const float scaled = radius * std::max(std::abs(frame.scale.x), std::abs(frame.scale.y));
    error = CheckReach(body, {frame.Apply({0, 0})}, scaled, "circle");
    if (!error.empty()) {
        return;
    }
    // Zero and negative radii end here; written as a negation, the test refuses a NaN too.
    if (!(scaled >= b2_linearSlop)) {
        error = "the radius " + Number(radius) + " is too small";
        return;
    }
    b2CircleShape shape;
    shape.m_p = Box2D(frame.Apply({0, 0}));
    shape.m_radius = scaled;
    definition.shape = &shape;
    Keep(body.CreateFixture(&definition));
}

void PolygonCollider2D::AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                                    std::string& error) {
    std::vector<glm::vec2> placed;
    for (const glm::vec2 point : points) {
        placed.push_back(frame.Apply(point));
    }
    error = CheckReach(body, placed, 0, "polygon");
    if (!error.empty()) {
        return;
    }
    error = CheckConvex(placed);
    if (!error.empty()) {
        return;
    }
    Keep(AddPolygon(body, placed, definition));
}

void EdgeCollider2D::AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                                 std::string& error) {
    // The ghost vertices below are worked out from two neighbours at each end, so one point is not
    // enough.
    if (points.size() < 2) {
        error = "an edge needs at least 2 points, not " + std::to_string(points.size());
        return;
    }
    // Box2D's chain is solid on the right of its direction; ours on the left, so it goes in
    // backwards.
    std::vector<b2Vec2> vertices;
    for (auto point = points.rbegin(); point != points.rend(); ++point) {
        const glm::vec2 placed = frame.Apply(*point);
        error = CheckReach(body, {placed}, 0, "edge");
        if (!error.empty()) {
            return;
        }
        // Only neighbours are compared, so an edge may end on the point it began with; it is still
        // an open chain.
        if (!vertices.empty() &&
            glm::distance(placed, glm::vec2(vertices.back().x, vertices.back().y)) < kShortest) {
            // Turns the backward position into the indices of `points`. With 4 points and one
            // already stored (index 3), `at` is 3 and the point in hand is index 2, so the message
            // names 2 and 3.
            const std::size_t at = points.size() - vertices.size();
            error = "points " + std::to_string(at - 1) + " and " + std::to_string(at) +
                    " are closer than " + Number(kShortest);
            return;
        }
        vertices.push_back(Box2D(placed));
    }
    const std::size_t n = vertices.size();
    // Ghost vertices straight on from the ends, so the ends meet nothing.
    const b2Vec2 before = vertices[0] + (vertices[0] - vertices[1]);
    // The last segment repeated once more: ending (1, 0), (3, 0), the chain gets its ghost at (5,
    // 0).
    const b2Vec2 after = vertices[n - 1] + (vertices[n - 1] - vertices[n - 2]);
    b2ChainShape shape;
    // CreateChain copies the vertices, and CreateFixture clones the shape in turn, so neither
    // local has to outlive this call. The whole edge is one fixture.
    shape.CreateChain(vertices.data(), static_cast<int32>(n), before, after);
    definition.shape = &shape;
    Keep(body.CreateFixture(&definition));
}

}  // namespace vornik::physics2d
