// The blade road's free lane: drawn each time the piece is laid, never the lane the blade road
// before it left free, so no lane is safe all along a level.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runner/blade_lanes_script.h"
#include "runner/moving_objects_script.h"
#include "tests/runner/runner_fixture.h"

namespace vornik::runner::testing {
namespace {

// The second main layout (four blade steps) with empty templates but for the blade road: three
// lanes, two blade groups.
constexpr const char* kTrack = R"({
  "objects": [{"id": "track", "components": [{"type": "MovingObjectsScript", "fields": {
    "Level": "level2",
    "MiddleRoad": {"template": "road"}, "BladeRoad": {"template": "blade"},
    "Gates": [{"template": "gate"}, {"template": "gate"}, {"template": "gate"}],
    "HammerObjects": [{"template": "hammers"}], "EnemyObjects": [{"template": "enemies"}],
    "FinishObject": {"template": "finish"}, "CrystalObject": {"template": "crystals"}}}]}],
  "templates": [
    {"id": "road", "name": "Road", "components": [{"type": "RoadElementScript", "fields": {"Distance": 10}}]},
    {"id": "blade", "name": "BladeRoad", "components": [
      {"type": "RoadElementScript", "fields": {"Distance": 10}},
      {"type": "BladeLanesScript", "fields": {"Lanes": [-2.7, 0, 2.7], "Blades": [{"ref": "set0"}, {"ref": "set1"}]}}],
     "children": [{"id": "set0", "name": "BladeSet", "transform": {"position": [-2.7, 0, 0.5]}},
                  {"id": "set1", "name": "BladeSet", "transform": {"position": [0, 0, 0.5]}}]},
    {"id": "gate", "name": "Gate"}, {"id": "hammers", "name": "Hammers"},
    {"id": "enemies", "name": "Enemies"}, {"id": "finish", "name": "Finish"},
    {"id": "crystals", "name": "Crystals"}]})";

// The fixture's engine serves every pass of the loops below, so each pass has to take its own
// scene down before the next `Load`.
class BladeLanes : public RunnerFixture {};

TEST_F(BladeLanes, EachBladeRoadLeavesALaneFreeThatTheOneBeforeItDidNot) {
    // Must repeat the template's `Lanes` in the same order, because `FreeLane` is used as an index
    // into it.
    const std::vector<float> lanes = {-2.7f, 0.0f, 2.7f};
    std::set<int> freeFirst, freeLater;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding comes before `Load`, so that the picks made while the track is laid follow from
        // this seed.
        engine.random().Seed(seed);
        auto loaded = Load(kTrack);
        Frames(1);
        const auto& track = *loaded.Object("track")->GetComponent<MovingObjectsScript>();
        ASSERT_EQ(track.BladeRoadPool.size(), 4u);
        // -1 is no lane: it lets the first piece pass the comparison below and sends its lane to
        // `freeFirst`.
        int previous = -1;
        for (const auto& piece : track.BladeRoadPool) {
            const auto* blades = piece->GetComponent<BladeLanesScript>();
            ASSERT_NE(blades, nullptr);
            const int free = blades->FreeLane;
            ASSERT_GE(free, 0);
            ASSERT_LT(free, 3);
            EXPECT_NE(free, previous) << "the same lane free twice in a row";
            (previous < 0 ? freeFirst : freeLater).insert(free);
            previous = free;
            // The two groups stand on the two other lanes, in order, their depth kept.
            std::vector<float> blocked;
            // With lane 1 free, `blocked` is {-2.7, 2.7}: the first group stays at -2.7 and the
            // second moves from the template's 0 to 2.7. With lane 2 free, both groups stand where
            // the template put them.
            for (int lane = 0; lane < 3; ++lane) {
                if (lane != free) {
                    blocked.push_back(lanes[lane]);
                }
            }
            for (std::size_t i = 0; i < 2; ++i) {
                const glm::vec3 at = piece->GetChild(i)->transform().localPosition;
                EXPECT_FLOAT_EQ(at.x, blocked[i]);
                EXPECT_FLOAT_EQ(at.z, 0.5f);
            }
        }
        for (const auto& root : engine.ActiveScene().roots()) {
            engine.Destroy(root.get());
        }
        Frames(1);
    }
    // The check on each piece alone would accept a fixed pattern such as 0, 1, 0, 1. Over 24 first
    // pieces and 72 later ones, all three lanes must turn up in both sets. The seeds are fixed, so
    // the outcome does not change from one run to the next.
    EXPECT_EQ(freeFirst, (std::set<int>{0, 1, 2})) << "the first may be any lane";
    EXPECT_EQ(freeLater, (std::set<int>{0, 1, 2}));
}

TEST_F(BladeLanes, ThePickFollowsTheSeed) {
    std::vector<int> runs[2];
    for (auto& run : runs) {
        // Seeded again for each run, since the first run's draws move the engine's generator on
        // and the second would otherwise continue from there.
        engine.random().Seed(7);
        auto loaded = Load(kTrack);
        Frames(1);
        for (const auto& piece :
             loaded.Object("track")->GetComponent<MovingObjectsScript>()->BladeRoadPool) {
            run.push_back(piece->GetComponent<BladeLanesScript>()->FreeLane);
        }
        for (const auto& root : engine.ActiveScene().roots()) {
            engine.Destroy(root.get());
        }
        Frames(1);
    }
    // Comparing the vectors checks the order of the lanes and the number of pieces as well.
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace vornik::runner::testing
