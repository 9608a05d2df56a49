#pragma once

// On the blade road piece: which lane its blades leave free, drawn each time the piece is laid so
// that no one lane is safe all the way. At creation it draws the free lane with the engine's
// seeded random, from the lanes other than the one the blade road laid before it left free (the
// last in the track's BladeRoadPool), and sets its blade groups, in order, at the other lanes'
// x (the group's local height and depth kept).
//
//     Lanes    x of each lane, in the piece's frame (world units); at least two
//     Blades   the blade groups (each a blade and its base); one per lane but the free one
//     FreeLane index in Lanes of the free lane, chosen at creation
//
// With fewer than two lanes, or no blades, nothing moves and FreeLane stays -1. A piece made
// outside a track (no MovingObjectsScript) draws from every lane.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"

namespace vornik::runner {

class BladeLanesScript : public scene_data::Described<BladeLanesScript> {
  public:
    std::vector<float> Lanes;
    std::vector<engine::Ref<engine::SceneObject>> Blades;
    std::int32_t FreeLane = -1;

    template <class D>
    static void Describe(D& d) {
        d.Field("Lanes", &BladeLanesScript::Lanes).Field("Blades", &BladeLanesScript::Blades);
    }

    std::string TypeName() const override { return "BladeLanesScript"; }

  protected:
    void Awake() override;

  private:
    // The free lane of the blade road laid before this one, or -1.
    std::int32_t PreviousFreeLane() const;
};

}  // namespace vornik::runner
