#pragma once

// A convex polygon of 3 to 8 points (in either winding), moved by the offset.

#include <vector>

#include "platform/physics2d/collider_2d.h"

namespace vornik::physics2d {

class PolygonCollider2D : public scene_data::Described<PolygonCollider2D, Collider2D> {
  public:
    std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    std::string TypeName() const override { return "PolygonCollider2D"; }

    template <class D>
    static void Describe(D& d) {
        Collider2D::Describe(d);
        d.Field("points", &PolygonCollider2D::points).Valid(-kMaxPoint, kMaxPoint);
    }

  protected:
    void AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                     std::string& error) override;
};

}  // namespace vornik::physics2d
