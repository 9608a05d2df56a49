/*
 * Adds a box's size to the fields every collider shares; Collider2D does the joining and leaving
 * and calls AddFixtures when the shape is needed.
 */
#pragma once

// A rectangle of size (width, height) centred on the offset.

#include "platform/physics2d/collider_2d.h"

namespace vornik::physics2d {

class BoxCollider2D : public scene_data::Described<BoxCollider2D, Collider2D> {
  public:
    glm::vec2 size{1, 1};

    std::string TypeName() const override { return "BoxCollider2D"; }

    template <class D>
    static void Describe(D& d) {
        // Base fields go first, so Valid below applies to size.
        Collider2D::Describe(d);
        d.Field("size", &BoxCollider2D::size).Valid(0, kMaxSize);
    }

  protected:
    void AddFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& definition,
                     std::string& error) override;
};

}  // namespace vornik::physics2d
