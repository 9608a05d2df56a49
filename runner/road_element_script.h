#pragma once

// A road piece's length along the track: the layout's cursor moves on by it after the piece is
// placed (MovingObjectsScript reads it from the template without making a copy).

#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class RoadElementScript : public scene_data::Described<RoadElementScript> {
  public:
    float Distance = 0.0f;  // world units along z

    template <class D>
    static void Describe(D& d) {
        d.Field("Distance", &RoadElementScript::Distance);
    }

    std::string TypeName() const override { return "RoadElementScript"; }
};

}  // namespace vornik::runner
