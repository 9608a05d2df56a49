#pragma once

// A disc of the given radius around the offset, scaled by the larger of the object's x and y
// scale.

#include "platform/physics2d/collider_2d.h"

namespace vornik::physics2d {

class CircleCollider2D : public scene_data::Described<CircleCollider2D, Collider2D> {
  public:
    float radius = 0.5f;

    std::string TypeName() const override { return "CircleCollider2D"; }

    template <class D>
    static void Describe(D& d) {
        Collider2D::Describe(d);
        d.Field("radius", &CircleCollider2D::radius, 0.01, 10).Valid(0, kMaxSize);
    }

  protected:
    void AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                     std::string& error) override;
};

}  // namespace vornik::physics2d
