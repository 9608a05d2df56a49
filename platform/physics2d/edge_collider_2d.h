#pragma once

// An open chain of line segments through its points (at least two, each at least 0.005 from the
// next), for terrain. The chain is solid on its left, looking along the points: a ground listed
// from left to right stops what falls on it from above, and lets through what comes from below.
// Segments join smoothly, so a wheel rolls across a joint without catching on it.

#include <vector>

#include "platform/physics2d/collider_2d.h"

namespace vornik::physics2d {

class EdgeCollider2D : public scene_data::Described<EdgeCollider2D, Collider2D> {
  public:
    std::vector<glm::vec2> points{{-0.5f, 0}, {0.5f, 0}};

    std::string TypeName() const override { return "EdgeCollider2D"; }

    template <class D>
    static void Describe(D& d) {
        Collider2D::Describe(d);
        d.Field("points", &EdgeCollider2D::points).Valid(-kMaxPoint, kMaxPoint);
    }

  protected:
    void AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                     std::string& error) override;
};

}  // namespace vornik::physics2d
