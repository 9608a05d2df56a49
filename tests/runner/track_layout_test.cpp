/*
 * Lays tracks from templates that are nothing but named objects, then checks which names appear
 * among the scene's roots and at what positions. TrackScene writes the scene text for a level,
 * LayTrack seeds the random numbers, loads that text and runs the one frame in which the track is
 * laid, and Counts and Roots read the outcome. The seed has to be set before that frame, because
 * the gates and enemies are drawn during it. Tests that go through several levels or seeds create
 * a new engine for each, so pieces from one layout do not mix with the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "runner/hammer_controller_script.h"
#include "runner/moving_objects_script.h"
#include "tests/runner/runner_fixture.h"

namespace vornik::runner::testing {
namespace {

// Every template is an empty object named after what it is; plain pieces are 10 long, blade
// pieces 7, so a blade step shows in the positions.
std::string TrackScene(std::string_view level, std::string_view enemies = R"(
    [{"template": "enemy0"}, {"template": "enemy1"}, {"template": "enemy2"}])") {
    // The road template sits at (3, 3, 3) on purpose: a piece that kept any part of its template's
    // position would fail the position checks. LEVEL and ENEMIES are placeholders, filled in
    // below.
    std::string text = R"({
  "objects": [{"id": "track", "components": [{"type": "MovingObjectsScript", "fields": {
    "Level": "LEVEL",
    "MiddleRoad": {"template": "road"}, "BladeRoad": {"template": "blade"},
    "Gates": [{"template": "gate0"}, {"template": "gate1"}, {"template": "gate2"}],
    "HammerObjects": [{"template": "hammer0"}, {"template": "hammer1"}],
    "EnemyObjects": ENEMIES,
    "FinishObject": {"template": "finish"}, "CrystalObject": {"template": "crystals"},
    "GreenHammerObject": {"template": "greenHammer"}, "PurpleHammerObject": {"template": "purpleHammer"},
    "YellowHammerObject": {"template": "yellowHammer"}, "GreenGate": {"template": "greenGate"},
    "PurpleGate": {"template": "purpleGate"}, "YellowGate": {"template": "yellowGate"}}}]}],
  "templates": [
    {"id": "road", "name": "Road", "transform": {"position": [3, 3, 3]},
     "components": [{"type": "RoadElementScript", "fields": {"Distance": 10}}]},
    {"id": "blade", "name": "Blade", "components": [{"type": "RoadElementScript", "fields": {"Distance": 7}}]},
    {"id": "gate0", "name": "Gate0"}, {"id": "gate1", "name": "Gate1"}, {"id": "gate2", "name": "Gate2"},
    {"id": "hammer0", "name": "Hammers"}, {"id": "hammer1", "name": "Hammers"},
    {"id": "enemy0", "name": "Enemy0"}, {"id": "enemy1", "name": "Enemy1"}, {"id": "enemy2", "name": "Enemy2"},
    {"id": "finish", "name": "Finish"}, {"id": "crystals", "name": "Crystals"},
    {"id": "greenHammer", "name": "GreenHammer"}, {"id": "purpleHammer", "name": "PurpleHammer"},
    {"id": "yellowHammer", "name": "YellowHammer"}, {"id": "greenGate", "name": "GreenGate"},
    {"id": "purpleGate", "name": "PurpleGate"}, {"id": "yellowGate", "name": "YellowGate"}]})";
    // The search is case-sensitive, so it passes over the field name "Level" and finds the
    // placeholder. The lengths 5 and 7 are those of the two placeholder words. A missing word
    // would make replace throw, since find then returns npos.
    text.replace(text.find("LEVEL"), 5, level);
    text.replace(text.find("ENEMIES"), 7, enemies);
    return text;
}

class TrackLayoutTest : public RunnerFixture {
  protected:
    // The returned script belongs to the fixture's engine, so the reference stays good after the
    // load result is gone. Meant for one call per test, because a second would add its pieces to
    // the first track's.
    MovingObjectsScript& LayTrack(std::string_view level, std::uint64_t seed = 1) {
        engine.random().Seed(seed);
        auto loaded = Load(TrackScene(level));
        Frames(1);
        return *loaded.Object("track")->GetComponent<MovingObjectsScript>();
    }

    // Counts of placed objects by name; the track object itself left out.
    std::map<std::string, int> Counts() {
        // Counts roots only, which is enough because the pieces are placed at the top level. The
        // track has no name in the scene text and goes by its id.
        std::map<std::string, int> counts;
        for (const auto& root : engine.ActiveScene().roots()) {
            if (root->name != "track") {
                ++counts[root->name];
            }
        }
        return counts;
    }

    static glm::vec3 At(const engine::SceneObject* object) {
        return object->transform().position();
    }
};

TEST_F(TrackLayoutTest, FirstTutorialPlacesEachObjectAtItsSlot) {
    const MovingObjectsScript& track = LayTrack("tutorial0");

    std::vector<engine::SceneObject*> roads = Roots("Road");
    // Pieces 10 long from z = 10 up to the finish at 390: (390 - 10) / 10 = 38.
    ASSERT_EQ(roads.size(), 38u);
    for (std::size_t k = 0; k < roads.size(); ++k) {
        // Exact comparison works for z because multiples of ten have no rounding error as floats.
        // The last piece, k = 37, starts at 380.
        EXPECT_EQ(At(roads[k]), glm::vec3(0.0f, -3.34f, 10.0f + 10.0f * k)) << "piece " << k;
        EXPECT_EQ(roads[k]->transform().rotation(), glm::quat(1, 0, 0, 0));
    }
    // Slot k lies at z = 10 + 10k, so the first hammer at 20 is in slot 1 and the crystals at 340
    // are in slot 33. Hammers and crystals share one height, gates hang higher, and the finish
    // lies level with the road.
    const std::map<std::string, glm::vec3> expected = {
        {"PurpleHammer", {0, -1, 20}},  {"YellowGate", {0, 5, 70}},
        {"YellowHammer", {0, -1, 140}}, {"GreenGate", {0, 5, 200}},
        {"GreenHammer", {0, -1, 260}},  {"Crystals", {0, -1, 340}},
        {"Finish", {0, -3.34f, 390}}};
    for (const auto& [name, position] : expected) {
        ASSERT_EQ(Roots(name).size(), 1u) << name;
        EXPECT_EQ(At(Roots(name)[0]), position) << name;
    }
    // The extra name is Road, which was checked above.
    EXPECT_EQ(Counts().size(), expected.size() + 1);  // nothing else was placed
    // Only the piece before the first object and the crystal step's two are recorded.
    EXPECT_EQ(track.MiddleRoadPool.size(), 3u);
    // The position equals the finish's own z, so placing the finish does not move it on.
    EXPECT_FLOAT_EQ(track.CurrentPosition, 390.0f);
}

// The expected result for one level. Numbered gates and enemies are listed under the plain keys
// Gate and Enemy, since the test merges them before comparing.
struct LayoutCase {
    const char* level;
    std::map<std::string, int> counts;  // placed objects by name
    float finishZ;
};

class LayoutTotalsTest : public TrackLayoutTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTotalsTest, LaysItsPiecesAndObjectsWithTheFinishPastTheLastPiece) {
    const LayoutCase& layout = GetParam();
    LayTrack(layout.level);
    std::map<std::string, int> counts = Counts();
    // Which gate and enemy templates were drawn varies; their totals do not.
    for (const char* prefix : {"Gate", "Enemy"}) {
        // Matches the prefix plus exactly one character, such as Gate1 or Enemy0. GreenGate does
        // not begin with Gate and keeps its own entry.
        int total = 0;
        for (auto it = counts.begin(); it != counts.end();) {
            if (it->first.starts_with(prefix) &&
                it->first.size() == std::string(prefix).size() + 1) {
                total += it->second;
                // Erasing returns the next entry, so the iterator moves forward in the other
                // branch only.
                it = counts.erase(it);
            } else {
                ++it;
            }
        }
        // A zero total is not stored: an entry of 0 would make the map differ from an expected one
        // that has no such key, as tutorial1 has no numbered gates.
        if (total > 0) {
            counts[prefix] = total;
        }
    }
    // Comparing whole maps also catches an object that should not have been placed.
    EXPECT_EQ(counts, layout.counts);
    ASSERT_EQ(Roots("Finish").size(), 1u);
    EXPECT_FLOAT_EQ(At(Roots("Finish")[0]).z, layout.finishZ);
    // Road and blade pieces lie end to end: each starts where the one before it ends.
    float z = 10.0f;
    // Relies on the roots being listed in the order they were placed. For a road, a road and a
    // blade, the expected starts are 10, 20 and 30, and the next piece belongs at 37.
    for (const auto& root : engine.ActiveScene().roots()) {
        if (root->name == "Road" || root->name == "Blade") {
            EXPECT_FLOAT_EQ(At(root.get()).z, z) << root->name;
            z += root->name == "Road" ? 10.0f : 7.0f;
        }
    }
    // After the last piece z is the end of the track, so this shows there is no gap or overlap
    // before the finish.
    EXPECT_FLOAT_EQ(z, layout.finishZ);
}

// The finish lies at 10 + 10 per road piece + 7 per blade piece. For tutorial1 that is 10 + 400 =
// 410, for level 10 + 1090 + 21 = 1121 and for level2 10 + 1040 + 28 = 1078. Changing the number
// of pieces in a layout means changing both the counts and this sum.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTotalsTest,
    ::testing::Values(
        LayoutCase{"tutorial1",
                   {{"Road", 40},
                    {"GreenHammer", 1},
                    {"GreenGate", 1},
                    {"PurpleHammer", 1},
                    {"PurpleGate", 1},
                    {"YellowHammer", 1},
                    {"Crystals", 1},
                    {"Finish", 1}},
                   410.0f},
        LayoutCase{"tutorial2",
                   {{"Road", 45},
                    {"GreenHammer", 1},
                    {"GreenGate", 1},
                    {"PurpleHammer", 1},
                    {"Enemy", 1},
                    {"YellowHammer", 1},
                    {"Crystals", 1},
                    {"Finish", 1}},
                   460.0f},
        // Main layout 0: 109 plain and 3 blade pieces, 3 gates, 13 hammer blocks, 4 groups.
        LayoutCase{"level",
                   {{"Road", 109},
                    {"Blade", 3},
                    {"Gate", 3},
                    {"Hammers", 13},
                    {"Enemy", 4},
                    {"Crystals", 1},
                    {"Finish", 1}},
                   10.0f + 1090.0f + 21.0f},
        // Main layout 1: 104 plain and 4 blade pieces, 2 gates, 13 hammer blocks, 4 groups.
        LayoutCase{"level2",
                   {{"Road", 104},
                    {"Blade", 4},
                    {"Gate", 2},
                    {"Hammers", 13},
                    {"Enemy", 4},
                    {"Crystals", 1},
                    {"Finish", 1}},
                   10.0f + 1040.0f + 28.0f}));

TEST_F(TrackLayoutTest, TheSecondTutorialPlacesItsEnemyStepOnItsSlot) {
    LayTrack("tutorial2");
    std::vector<engine::SceneObject*> enemies = Roots("Enemy0");
    ASSERT_EQ(enemies.size(), 1u);  // of three templates the last is never drawn; seed 1 draws 0
    // Slot 25, as 10 + 25 * 10 = 260. The group stands at road height, lower than the hammers.
    EXPECT_EQ(At(enemies[0]), glm::vec3(0, -3.34f, 260));
}

// Neighbouring gates must differ, but the first and third may be the same. A rule about random
// draws cannot be shown with one seed, so 40 layouts are laid.
TEST_F(TrackLayoutTest, GatesNeverRepeatAndTheLastEnemyTemplateIsNeverDrawn) {
    std::set<std::string> firstGates;
    std::set<std::string> enemies;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The seed goes in with the engine's options, so it is in force before the track draws
        // anything.
        engine::Engine fresh(engine::EngineOptions{seed});
        // The interface components are left out, because this scene uses only the runner's own.
        RegisterRunnerComponents(scene_data::Registry(fresh));
        ASSERT_TRUE(scene_data::LoadSceneText(fresh, TrackScene("level"), "test.json").ok());
        fresh.Tick(kFrame);
        std::vector<std::string> gates;
        for (const auto& root : fresh.ActiveScene().roots()) {
            if (root->name.starts_with("Gate")) {
                gates.push_back(root->name);
            } else if (root->name.starts_with("Enemy")) {
                enemies.insert(root->name);
            }
        }
        // Must be fatal, as the lines below index three gates.
        ASSERT_EQ(gates.size(), 3u);
        EXPECT_NE(gates[0], gates[1]) << "seed " << seed;
        EXPECT_NE(gates[1], gates[2]) << "seed " << seed;
        firstGates.insert(gates[0]);
    }
    // Each of the three gate templates came first at least once, so the last gate template can be
    // drawn, unlike the last enemy template.
    EXPECT_EQ(firstGates, (std::set<std::string>{"Gate0", "Gate1", "Gate2"}));
    // Equality checks both sides: the first two templates turned up and the third did not, over 40
    // layouts with four groups each.
    EXPECT_EQ(enemies, (std::set<std::string>{"Enemy0", "Enemy1"}));
}

// Leaving out the last template would leave nothing to draw from when there is just one, so that
// case is handled apart.
TEST_F(TrackLayoutTest, ASingleEnemyTemplateIsAlwaysUsed) {
    auto loaded = Load(TrackScene("tutorial2", R"([{"template": "enemy2"}])"));
    Frames(1);
    EXPECT_EQ(Roots("Enemy2").size(), 1u);
}

// Covers both ways to end up without a layout: a level type that has none, and a direct call with
// a number outside the known ones.
TEST_F(TrackLayoutTest, LevelsWithoutALayoutAndUnknownLayoutNumbersPlaceNothing) {
    for (const char* level : {"aftertutorial", "level3", "level4"}) {
        SCOPED_TRACE(level);
        engine::Engine fresh;
        RegisterRunnerComponents(scene_data::Registry(fresh));
        auto loaded = scene_data::LoadSceneText(fresh, TrackScene(level), "test.json");
        fresh.Tick(kFrame);
        // The single root is the track object itself.
        EXPECT_EQ(fresh.ActiveScene().roots().size(), 1u);
        auto& track = *loaded.Object("track")->GetComponent<MovingObjectsScript>();
        // The main layouts are numbered 0 and 1, so 2 and -1 lie just outside on either side.
        // These calls must return without placing anything.
        track.SpawnRoad(2);
        track.SpawnRoad(-1);
        track.SpawnTutorial(4);
        EXPECT_EQ(fresh.ActiveScene().roots().size(), 1u);
    }
}

// The colour is set in the frame that lays the track, so the hammer's script has to be in the
// scene before that frame.
TEST_F(TrackLayoutTest, TheTutorialsSetTheHammersFirstColourAndTheOtherLevelsLeaveIt) {
    const std::pair<const char*, HammerColor> cases[] = {
        {"tutorial0", HammerColor::red},    {"tutorial1", HammerColor::yellow},
        {"tutorial2", HammerColor::yellow}, {"aftertutorial", HammerColor::green},
        {"level", HammerColor::green},      {"level2", HammerColor::green},
        {"level3", HammerColor::green}};
    for (const auto& [level, expected] : cases) {
        SCOPED_TRACE(level);
        engine::Engine fresh;
        RegisterRunnerComponents(scene_data::Registry(fresh));
        ASSERT_TRUE(scene_data::LoadSceneText(fresh, TrackScene(level), "test.json").ok());
        auto& hammer = fresh.CreateObject("Runner").AddComponent<HammerControllerScript>();
        // Green is a colour none of the three tutorials sets, so finding it afterwards means the
        // level left the hammer alone.
        hammer.CurrentColor = HammerColor::green;
        fresh.Tick(kFrame);
        EXPECT_EQ(hammer.CurrentColor, expected);
    }
}

TEST_F(TrackLayoutTest, TheLayoutStopsAtTheFirstStepThatLacksATemplate) {
    std::string text = TrackScene("tutorial0");
    // The 42 characters include the comma after the field, so the remaining text is still valid
    // JSON.
    text.replace(text.find(R"("CrystalObject": {"template": "crystals"},)"), 42, "");
    // A field without its template is not a load error: the load succeeds, and the problem comes
    // up when the track reaches that step.
    Load(text);
    Frames(1);
    // Slots 0..32 were laid; the crystal step and everything after it were not.
    EXPECT_EQ(Roots("Road").size(), 33u);
    // In the full layout the crystals take slot 33 at z = 340, which is why the road ends after 33
    // pieces, and the finish at 390 is not reached.
    EXPECT_TRUE(Roots("Finish").empty());
    // Exactly one error is expected, so the steps after the missing one must not add messages of
    // their own.
    EXPECT_EQ(logs.Texts(log::Level::Error),
              std::vector<std::string>{"the track stops here: CrystalObject has no template"});
}

}  // namespace
}  // namespace vornik::runner::testing
