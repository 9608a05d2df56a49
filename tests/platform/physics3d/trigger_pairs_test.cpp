// Trigger pairs compared from scan to scan and delivered, without a Bullet world: the colliders
// sit under an inactive object, so they never join one, and the test hands out their
// registration orders itself.

#include "platform/physics3d/trigger_pairs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/physics3d/physics_fixture.h"

namespace vornik::physics3d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerPairsTest : public ::testing::Test {
  protected:
    TriggerPairsTest() { stage.SetActive(false); }

    // An object with a box, registered in the order of the calls; its components log as
    // "<name>: enter <other>".
    BoxCollider& Add(const std::string& name, bool trigger, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = engine.CreateObject(name, parent ? parent : &stage);
        auto& log = object.AddComponent<testing::ContactLog>();
        log.lines = &lines;
        log.prefix = name + ": ";
        auto& box = object.AddComponent<BoxCollider>();
        box.isTrigger = trigger;
        orders[&box] = nextOrder++;
        return box;
    }
    // One step's scan: the touching points as the world would report them.
    void Scan(const std::vector<std::pair<Collider*, Collider*>>& points) {
        pairs.BeginScan();
        for (const auto& [a, b] : points) {
            pairs.Touching(*a, orders.at(a), *b, orders.at(b));
        }
        pairs.Deliver();
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    engine::Engine engine;
    engine::SceneObject& stage = engine.CreateObject("Stage");
    std::map<const Collider*, std::uint64_t> orders;
    std::uint64_t nextOrder = 1;
    TriggerPairs pairs{engine, [this](const Collider& collider) -> std::uint64_t {
                           const auto found = orders.find(&collider);
                           return found == orders.end() ? 0 : found->second;
                       }};
    std::vector<std::string> lines;
};

TEST_F(TriggerPairsTest, APairEntersOnceWhileItTouchesAndExitsWhenItStops) {
    BoxCollider& runner = Add("Runner", false);
    BoxCollider& gate = Add("Gate", true);
    BoxCollider& wall = Add("Wall", false);
    // Two points of one pair, either way round; a collider with itself; two solid colliders.
    Scan({{&gate, &runner}, {&runner, &gate}, {&runner, &runner}, {&runner, &wall}});
    EXPECT_THAT(Take(), ElementsAre("Runner: enter Gate Untagged", "Gate: enter Runner Untagged"));
    EXPECT_EQ(pairs.Count(), 1u);
    EXPECT_TRUE(pairs.Overlapping(gate, runner));
    EXPECT_FALSE(pairs.Overlapping(runner, wall));
    Scan({{&runner, &gate}});
    EXPECT_THAT(Take(), IsEmpty());
    Scan({});
    EXPECT_THAT(Take(), ElementsAre("Runner: exit Gate", "Gate: exit Runner"));
    EXPECT_EQ(pairs.Count(), 0u);
}

TEST_F(TriggerPairsTest, ExitsComeBeforeEntersAndEachInRegistrationOrderWhateverTheScanOrder) {
    BoxCollider& runner = Add("Runner", false);
    BoxCollider& gate = Add("Gate", true);
    BoxCollider& crystal = Add("Crystal", true);
    BoxCollider& blade = Add("Blade", true);
    Scan({{&crystal, &runner}});
    Take();
    Scan({{&blade, &runner}, {&runner, &gate}});
    EXPECT_THAT(Take(),
                ElementsAre("Runner: exit Crystal", "Crystal: exit Runner",
                            "Runner: enter Gate Untagged", "Gate: enter Runner Untagged",
                            "Runner: enter Blade Untagged", "Blade: enter Runner Untagged"));
}

TEST_F(TriggerPairsTest, TheObjectCarryingTheBodyHearsItsCollidersPairsToo) {
    engine::SceneObject& body = engine.CreateObject("Body", &stage);
    body.AddComponent<Rigidbody>().isKinematic = true;
    auto& log = body.AddComponent<testing::ContactLog>();
    log.lines = &lines;
    log.prefix = "Body: ";
    BoxCollider& hitbox = Add("Hitbox", false, &body);
    BoxCollider& gate = Add("Gate", true);
    Scan({{&hitbox, &gate}});
    EXPECT_THAT(Take(), ElementsAre("Hitbox: enter Gate Untagged", "Body: enter Gate Untagged",
                                    "Gate: enter Hitbox Untagged"));
}

TEST_F(TriggerPairsTest, EndClosesTheLeavingCollidersPairsAtOnceAndOnlyThose) {
    BoxCollider& runner = Add("Runner", false);
    BoxCollider& gate = Add("Gate", true);
    BoxCollider& crystal = Add("Crystal", true);
    Scan({{&runner, &gate}, {&runner, &crystal}});
    Take();
    pairs.End(gate);
    orders.erase(&gate);  // as the world takes it out after its exits
    EXPECT_THAT(Take(), ElementsAre("Runner: exit Gate", "Gate: exit Runner"));
    EXPECT_EQ(pairs.Count(), 1u);
    EXPECT_TRUE(pairs.Overlapping(runner, crystal));
    EXPECT_FALSE(pairs.Overlapping(runner, gate));
    // The next scan still meets the crystal: nothing new, nothing ended twice.
    Scan({{&runner, &crystal}});
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace vornik::physics3d
