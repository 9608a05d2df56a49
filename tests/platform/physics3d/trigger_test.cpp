#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/physics3d_components.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "tests/platform/physics3d/physics_fixture.h"

namespace vornik::physics3d {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A runner: a kinematic body whose solid box sits on a child, passing a gate that is a static
// trigger.
class TriggerTest : public testing::PhysicsFixture {
  protected:
    TriggerTest() {
        runner = &Make("Runner", {0, 0, -3});
        Body(*runner, true);
        Log(*runner);
        hitbox = &Make("Hitbox", {0, 0, 0}, runner);
        Box(*hitbox);
        Log(*hitbox);
        gate = &Make("Gate", {0, 0, 0});
        gate->tag = "Yellow";
        gateBox = &Box(*gate, true);
        Log(*gate);
    }
    // Moves the runner to z and steps once.
    void RunTo(float z) {
        runner->transform().localPosition.z = z;
        Step();
    }

    engine::SceneObject* runner;
    engine::SceneObject* hitbox;
    engine::SceneObject* gate;
    BoxCollider* gateBox;
};

TEST_F(TriggerTest, PassingATriggerEntersAndExitsOnceOnEverySide) {
    std::vector<std::string> calls;
    for (float z = -3; z <= 3; z += 0.3f) {
        RunTo(z);
        for (auto& line : Take()) {
            calls.push_back(line);
        }
    }
    // The collider's object and its body's object hear of the gate (with its tag); the gate of
    // the collider that touched it.
    EXPECT_THAT(calls, ElementsAre("Hitbox: enter Gate Yellow", "Runner: enter Gate Yellow",
                                   "Gate: enter Hitbox Untagged", "Hitbox: exit Gate",
                                   "Runner: exit Gate", "Gate: exit Hitbox"));
    EXPECT_EQ(world().OverlapCount(), 0u);
}

TEST_F(TriggerTest, DisablingEndsTheOverlapAtOnceAndEnablingBeginsItAgain) {
    RunTo(0);
    Take();
    gateBox->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("Hitbox: exit Gate", "Runner: exit Gate", "Gate: exit Hitbox"));
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());
    gateBox->SetEnabled(true);
    EXPECT_THAT(Take(), IsEmpty());  // nothing before the world has stepped
    Step();
    EXPECT_THAT(Take(), ElementsAre("Hitbox: enter Gate Yellow", "Runner: enter Gate Yellow",
                                    "Gate: enter Hitbox Untagged"));
    // Deactivating the runner's object takes its child's collider out the same way.
    runner->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("Hitbox: exit Gate", "Runner: exit Gate", "Gate: exit Hitbox"));
    EXPECT_EQ(world().OverlapCount(), 0u);
}

TEST_F(TriggerTest, DestroyingAnObjectClosesItsOverlapsForTheOthersOnly) {
    RunTo(0);
    Take();
    engine.Destroy(gate);
    engine.Tick(0);  // the end of the frame takes it away
    EXPECT_THAT(Take(), ElementsAre("Hitbox: exit Gate", "Runner: exit Gate"));
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(world().ColliderCount(), 1u);
}

// Turns its own collider off when something enters it: the exit follows the enter at once.
class ShyGate : public testing::ContactLog {
  public:
    void OnTriggerEnter(Collider& other) override {
        ContactLog::OnTriggerEnter(other);
        GetComponent<Collider>()->SetEnabled(false);
    }
};

TEST_F(TriggerTest, ACallbackThatDisablesAColliderStillPairsEveryEnterWithAnExit) {
    auto& shy = gate->AddComponent<ShyGate>();
    shy.lines = &lines;
    shy.prefix = "Shy: ";
    RunTo(0);
    EXPECT_THAT(Take(), ElementsAre("Hitbox: enter Gate Yellow", "Runner: enter Gate Yellow",
                                    "Gate: enter Hitbox Untagged", "Shy: enter Hitbox Untagged",
                                    "Hitbox: exit Gate", "Runner: exit Gate", "Gate: exit Hitbox",
                                    "Shy: exit Hitbox"));
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
}

// What stands still between steps is not tested again (it sleeps in Bullet): its overlaps stay,
// and whichever side moves next, static or kinematic, is seen at the next step.
TEST_F(TriggerTest, StillCollidersKeepTheirOverlapsAndAMoveOfEitherSideIsSeen) {
    RunTo(0);
    Take();
    Step(5);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(world().Overlapping(*gateBox, *hitbox->GetComponent<BoxCollider>()));
    // The static gate moved away from code, and back.
    gate->transform().localPosition.y = 5;
    Step();
    EXPECT_THAT(Take(), ElementsAre("Hitbox: exit Gate", "Runner: exit Gate", "Gate: exit Hitbox"));
    Step(3);
    gate->transform().localPosition.y = 0;
    Step();
    EXPECT_THAT(Take(), ElementsAre("Hitbox: enter Gate Yellow", "Runner: enter Gate Yellow",
                                    "Gate: enter Hitbox Untagged"));
    // The runner, still for a while, runs on.
    Step(3);
    RunTo(3);
    EXPECT_THAT(Take(), ElementsAre("Hitbox: exit Gate", "Runner: exit Gate", "Gate: exit Hitbox"));
    // A field changed on a still collider counts too.
    gateBox->size.z = 8;
    Step();
    EXPECT_THAT(Take(), ElementsAre("Hitbox: enter Gate Yellow", "Runner: enter Gate Yellow",
                                    "Gate: enter Hitbox Untagged"));
}

TEST_F(TriggerTest, ACollidersBodyIsFoundAgainWhenTheSceneChanges) {
    // A static sensor over a static wall: two statics never pair.
    auto& sensor = Make("Sensor", {10, 0, 0});
    Box(sensor, true);
    Log(sensor);
    auto& wall = Make("Wall", {10, 0, 0.2f});
    Box(wall);
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
    // A body put on the sensor's parent carries it from the next step on.
    auto& holder = Make("Holder", {0, 0, 0});
    sensor.SetParent(&holder);
    Body(holder, true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Sensor: enter Wall Untagged"));
}

TEST_F(TriggerTest, EachColliderOfABodyOfSeveralPairsWithTheTriggerOnItsOwn) {
    // A cart of two boxes, left and right of its origin, driven through a wide gate.
    auto& cart = Make("Cart", {10, 0, -3});
    Body(cart, true);
    Box(Make("Left", {-0.6f, 0, 0}, &cart));
    Box(Make("Right", {0.6f, 0, 0}, &cart));
    auto& wide = Make("Wide", {10, 0, 0});
    Box(wide, true, {4, 1, 1});
    Log(wide);
    cart.transform().localPosition.z = 0;
    Step();
    EXPECT_THAT(Take(), ElementsAre("Wide: enter Left Untagged", "Wide: enter Right Untagged"));
    cart.transform().localPosition.x = 12.5f;  // only the left box still in
    Step();
    EXPECT_THAT(Take(), ElementsAre("Wide: exit Right"));
}

TEST_F(TriggerTest, StaticCollidersAndPartsOfOneBodyNeverPair) {
    // Another static trigger on the gate, and a trigger on the runner's own body over its box.
    auto& post = Make("Post", {0, 0, 0.2f});
    Box(post, true);
    Log(post);
    auto& sensor = Make("Sensor", {0, 0, 0}, runner);
    Box(sensor, true);
    Log(sensor);
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST(Physics3dComponentsTest, SceneFilesPlaceBodiesAndColliders) {
    engine::Engine engine;
    RegisterPhysics3dComponents(scene_data::Registry(engine));
    const auto result = scene_data::LoadSceneText(engine, R"({"objects": [
      {"id": "ball", "name": "Ball", "transform": {"position": [0, 2, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "useGravity": true}},
        {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.1, 0]}}]},
      {"id": "pill", "name": "Pill", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "direction": 2,
                                               "isTrigger": true}}]},
      {"id": "floor", "name": "Floor", "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 1, 10], "center": [0, -0.5, 0]}}]}
    ]})",
                                                  "physics.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    auto* body = result.Object("ball")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass, 3);
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
    auto* pill = result.Object("pill")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pill->direction, 2);
    EXPECT_TRUE(pill->isTrigger);
    EXPECT_EQ(result.Object("ball")->GetComponent<SphereCollider>()->attachedRigidbody(), body);
    EXPECT_EQ(pill->attachedRigidbody(), nullptr);
    // The engine's own fixed steps drop the ball onto the floor, where it stays.
    for (int frame = 0; frame < 180; ++frame) {
        engine.Tick(1.0f / 60);
    }
    EXPECT_NEAR(result.Object("ball")->transform().position().y, 0.15f, 0.03f);
}

}  // namespace
}  // namespace vornik::physics3d
