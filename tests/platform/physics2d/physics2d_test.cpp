// The 2D world as components meet it: a real Box2D world stepped by the engine's fixed steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/polygon_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"

namespace vornik::physics2d {
namespace {

// Writes every contact callback as "<callback> <other object>".
class Recorder : public engine::Component {
  public:
    // Borrowed from the fixture. It must be set before the first contact, because Write uses it
    // without a check.
    std::vector<std::string>* lines = nullptr;

    // The suffix appears only if the collision carries contact points, so a test that expects it
    // also checks that they were delivered.
    void OnCollisionEnter2D(const Collision2D& collision) override {
        Write("enter " + collision.gameObject().name +
              (collision.contacts().empty() ? "" : " with points"));
    }
    void OnCollisionExit2D(const Collision2D& collision) override {
        Write("exit " + collision.gameObject().name);
    }
    void OnTriggerEnter2D(Collider2D& other) override { Write("trigger+ " + other.object().name); }
    void OnTriggerExit2D(Collider2D& other) override { Write("trigger- " + other.object().name); }

  private:
    // Puts the receiver's name in front, so "Box: exit Ground" was heard by Box about Ground.
    void Write(const std::string& line) { lines->push_back(object().name + ": " + line); }
};

class Physics2D : public ::testing::Test {
  protected:
    // One frame of a fixed step, so each Tick steps the world once.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // A step is 0.02 s, so 50 steps make one simulated second.
            engine.Tick(0.02f);
        }
    }

    // A box 20 wide and 1 high around the origin, so its top is at y = 0.5. It has no Rigidbody2D
    // and therefore stays where it is.
    engine::SceneObject& Ground() {
        engine::SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<BoxCollider2D>().size = {20, 1};
        ground.AddComponent<Recorder>().lines = &lines;
        return ground;
    }
    // A falling body whose collider keeps its default size. Placed at y = 1.2 over Ground it
    // starts 0.2 above the surface, as half its height is 0.5.
    engine::SceneObject& Box(const std::string& name, glm::vec2 at) {
        engine::SceneObject& box = engine.CreateObject(name);
        box.transform().localPosition = {at.x, at.y, 0};
        box.AddComponent<Rigidbody2D>();
        box.AddComponent<BoxCollider2D>();
        box.AddComponent<Recorder>().lines = &lines;
        return box;
    }
    // What was written since the last call; the two sides of one contact in either order.
    std::vector<std::string> Take() {
        std::vector<std::string> taken = std::exchange(lines, {});
        // Lines are paired by position, 0 with 1 and 2 with 3, and sorted only within a pair, so
        // the order of the pairs is still checked. Writing i + 1 < size keeps an empty list out of
        // the loop, where size - 1 would wrap around, and leaves an odd last line alone.
        for (std::size_t i = 0; i + 1 < taken.size(); i += 2) {
            if (taken[i + 1] < taken[i]) {
                std::swap(taken[i], taken[i + 1]);
            }
        }
        return taken;
    }

    log::Capture capture;
    // Before the engine: the recorders still write into it while the engine ends their contacts.
    std::vector<std::string> lines;
    engine::Engine engine;
};

TEST_F(Physics2D, ContactsBeginOnceAndEndOnceWhenAColliderIsDisabledOrItsObjectDestroyed) {
    engine::SceneObject& ground = Ground();
    // Disabled receivers are told too: their lists must stay true.
    ground.GetComponent<Recorder>()->SetEnabled(false);
    engine::SceneObject& box = Box("Box", {0, 1.2f});
    // Falling 0.2 takes about 0.2 s of these 1.2 s. The contact then lasts for the remaining steps
    // and must not write a second enter.
    Steps(60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Box: enter Ground with points",
                                                "Ground: enter Box with points"}));

    // Disabling ends the contact at once, on both sides; enabling begins it again.
    box.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Box: exit Ground", "Ground: exit Box"}));
    box.GetComponent<BoxCollider2D>()->SetEnabled(true);
    // Unlike the end of a contact, its beginning is found by the world while it steps.
    Steps(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Box: enter Ground with points",
                                                "Ground: enter Box with points"}));

    // Deactivating the rigid body's object ends it too.
    box.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Box: exit Ground", "Ground: exit Box"}));
    box.SetActive(true);
    Steps(2);
    // Throws away the enter lines from reactivation, so the next check sees only what the
    // destruction wrote.
    Take();

    // Destroyed mid-contact: the end comes while the object still exists, and never again.
    engine.Destroy(&box);
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Box: exit Ground", "Ground: exit Box"}));
    Steps(5);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine.Service<PhysicsWorld2D>().BodyCount(), 1);  // the ground's own
}

TEST_F(Physics2D, TwoCollidersOfOneBodyAreOnePartyButEachPairIsReported) {
    Ground();
    engine::SceneObject& car = Box("Car", {0, 1.2f});
    // A second shape on a child: a fixture of the car's body, reported as the car.
    engine::SceneObject& trailer = engine.CreateObject("Trailer", &car);
    trailer.transform().localPosition = {1, 0, 0};
    // With no Rigidbody2D of its own, the shape joins the car's body. At x = 1 it sits flush
    // beside the car's box, so both come down together and make two pairs with the ground.
    trailer.AddComponent<BoxCollider2D>();
    Steps(60);
    const std::vector<std::string> got = Take();
    // Lines are counted, not compared as a list, so the order in which the two pairs are reported
    // does not matter.
    EXPECT_EQ(std::count(got.begin(), got.end(), "Ground: enter Car with points"), 2);
    // The trailer's own callbacks and the car's (its rigid body's object) both hear its pair.
    EXPECT_EQ(std::count(got.begin(), got.end(), "Car: enter Ground with points"), 2);
}

TEST_F(Physics2D, ATeleportByCodeIsTakenByTheBodyBeforeTheNextStepWithItsVelocity) {
    engine::SceneObject& box = Box("Box", {0, 50});
    auto& body = *box.GetComponent<Rigidbody2D>();
    Steps(10);
    const float falling = body.velocity().y;
    // Ten steps of 0.02 s at 9.81 give about -1.96, enough to tell a kept velocity from one reset
    // by the move.
    ASSERT_LT(falling, -1.0f);

    box.transform().SetPosition({7, 20, 0});
    box.transform().SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
    Steps(1);
    const glm::vec3 at = box.transform().position();
    EXPECT_NEAR(at.x, 7, 1e-4);
    // A step advances the velocity first and then moves by the new one. From -1.962 the velocity
    // becomes -2.158, so y goes from 20 to about 19.957.
    EXPECT_NEAR(at.y, 20 + (falling - 9.81f * 0.02f) * 0.02f, 1e-3);
    EXPECT_NEAR(glm::angle(box.transform().rotation()), 0.5f, 1e-4);
    EXPECT_NEAR(body.velocity().y, falling - 9.81f * 0.02f, 1e-3);
}

// At 60 frames a second over 50 steps a second, a body that does not interpolate stands still
// on every sixth frame; one that does moves on every frame, one step behind its body, and the
// bodies themselves go exactly the same way.
TEST_F(Physics2D, AnInterpolatingBodyMovesOnEveryFrameWhileItsBodyMovesAsWithout) {
    engine::SceneObject& plain = Box("Plain", {0, 0});
    engine::SceneObject& smooth = Box("Smooth", {0, 5});
    for (engine::SceneObject* object : {&plain, &smooth}) {
        auto* body = object->GetComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetDamping(0, 0);
    }
    smooth.GetComponent<Rigidbody2D>()->interpolation = RigidbodyInterpolation2D::Interpolate;
    Steps(1);  // both join
    for (engine::SceneObject* object : {&plain, &smooth}) {
        object->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    }
    Steps(2);  // under way
    int plainStills = 0;
    float plainX = 0, smoothX = smooth.transform().position().x;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Tick(1.0f / 60);
        const float x = smooth.transform().position().x;
        EXPECT_GT(x, smoothX) << "frame " << frame;
        smoothX = x;
        plainStills += plain.transform().position().x == plainX ? 1 : 0;
        plainX = plain.transform().position().x;
        // Never ahead of the body, and less than one step's travel behind it.
        const float bodyX = smooth.GetComponent<Rigidbody2D>()->position().x;
        EXPECT_LE(x, bodyX + 1e-5f);
        EXPECT_GT(x, bodyX - 3 * 0.02f - 1e-5f);
    }
    EXPECT_GE(plainStills, 9);
    EXPECT_FLOAT_EQ(smooth.GetComponent<Rigidbody2D>()->position().x,
                    plain.GetComponent<Rigidbody2D>()->position().x);
    // Moved from code, it goes there and blends on from there, not from where it was.
    smooth.transform().localPosition.x = -10;
    engine.Tick(1.0f / 60);
    engine.Tick(1.0f / 60);
    EXPECT_NEAR(smooth.transform().position().x, -10, 3 * 0.04f);
    EXPECT_NEAR(smooth.GetComponent<Rigidbody2D>()->position().x, -10, 3 * 0.04f);
}

TEST_F(Physics2D, ATriggerReportsTheOtherColliderOnBothSidesAndStopsNothing) {
    engine::SceneObject& zone = engine.CreateObject("Zone");
    auto& trigger = zone.AddComponent<BoxCollider2D>();
    trigger.size = {4, 1};
    // The zone still reports who enters and leaves, but it no longer pushes back.
    trigger.isTrigger = true;
    zone.AddComponent<Recorder>().lines = &lines;
    engine::SceneObject& ball = engine.CreateObject("Ball");
    ball.transform().localPosition = {0, 3, 0};
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().radius = 0.25f;
    ball.AddComponent<Recorder>().lines = &lines;
    // Two seconds of free fall cover about 19.6, so a ball from y = 3 goes through the whole zone
    // and ends far below -3. Had the zone held it, it would rest near the top.
    Steps(100);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ball: trigger+ Zone", "Zone: trigger+ Ball",
                                                "Ball: trigger- Zone", "Zone: trigger- Ball"}));
    EXPECT_LT(ball.transform().position().y, -3);
}

TEST_F(Physics2D, AWheelMotorDrivesItsWheelAtTheMotorSpeedAndANegativeSpeedRollsToTheRight) {
    engine::SceneObject& ground = engine.CreateObject("Ground");
    ground.AddComponent<EdgeCollider2D>().points = {{-50, 0}, {50, 0}};
    engine::SceneObject& car = engine.CreateObject("Car");
    car.transform().localPosition = {0, 0.8f, 0};
    auto& body = car.AddComponent<Rigidbody2D>();
    body.SetMass(1);
    car.AddComponent<BoxCollider2D>().size = {1.6f, 0.4f};
    engine::SceneObject& wheel = engine.CreateObject("Wheel", &car);
    // Relative to the car, so the centre starts at world y = 0.4. With radius 0.3 the wheel hangs
    // 0.1 above the ground line.
    wheel.transform().localPosition = {0, -0.4f, 0};
    wheel.AddComponent<Rigidbody2D>().SetMass(0.2f);
    wheel.AddComponent<CircleCollider2D>().radius = 0.3f;
    auto& joint = car.AddComponent<WheelJoint2D>();
    joint.connectedBody = wheel.GetComponent<Rigidbody2D>();
    // The same point as the wheel's centre, in the car's own space.
    joint.anchor = {0, -0.4f};
    joint.SetMotor({-5, 50});
    joint.SetUseMotor(true);
    // Turning at 5 radians per second, a wheel of radius 0.3 rolls 1.5 per second, or about 3 in
    // these 2 s. The check for more than 2 leaves room for the drop and the start.
    Steps(100);
    EXPECT_NEAR(joint.jointSpeed(), -5, 0.05);
    EXPECT_GT(car.transform().position().x, 2);
    // The wheel's pose is its own body's, under the car's object.
    EXPECT_NEAR(wheel.transform().position().x, car.transform().position().x, 0.05);

    joint.SetUseMotor(false);
    // Stops the car's body but not the wheel's, which has a velocity of its own. With the motor
    // off, nothing holds the speed between them at -5 any more.
    body.SetVelocity({0, 0});
    Steps(1);
    EXPECT_NE(joint.jointSpeed(), -5);
}

TEST_F(Physics2D, AWheelJointsLimitsKeepItsTravelWithinThemEitherWayUp) {
    // A body on two wheels on soft springs: left alone it sinks far down onto them.
    struct Case {
        const char* name;
        bool useLimits;
        JointTranslationLimits2D limits;
        float lowest, highest;  // of the joint's translation at rest
    };
    for (const Case& c : {Case{"no limits", false, {0, 0}, 0.3f, 10.0f},
                          Case{"limits", true, {-0.05f, 0.1f}, 0.09f, 0.105f},
                          Case{"limits upside down", true, {0.1f, -0.05f}, 0.09f, 0.105f}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<EdgeCollider2D>().points = {{-50, 0}, {50, 0}};
        engine::SceneObject& car = engine.CreateObject("Car");
        car.transform().localPosition = {0, 1.0f, 0};
        car.AddComponent<Rigidbody2D>().SetMass(1);
        car.AddComponent<BoxCollider2D>().size = {1.6f, 0.2f};
        std::vector<WheelJoint2D*> joints;
        for (const float x : {-0.6f, 0.6f}) {
            engine::SceneObject& wheel = engine.CreateObject("Wheel", &car);
            wheel.transform().localPosition = {x, -0.6f, 0};
            wheel.AddComponent<Rigidbody2D>().SetMass(0.2f);
            wheel.AddComponent<CircleCollider2D>().radius = 0.3f;
            auto& joint = car.AddComponent<WheelJoint2D>();
            joint.connectedBody = wheel.GetComponent<Rigidbody2D>();
            joint.anchor = {x, -0.6f};
            joint.suspension = {1, 1};
            joint.useLimits = c.useLimits;
            joint.limits = c.limits;
            joints.push_back(&joint);
        }
        Steps(150);
        for (const WheelJoint2D* joint : joints) {
            EXPECT_GT(joint->jointTranslation(), c.lowest);
            EXPECT_LT(joint->jointTranslation(), c.highest);
        }
        engine.Destroy(&car);
        engine.Destroy(&ground);
        Steps(1);
    }
}

TEST_F(Physics2D, TheMassIsTheScenesWhateverTheShapesAndALandscapeFromBelowLetsThrough) {
    engine::SceneObject& big = Box("Big", {0, 0});
    // An area of 100 would weigh 100 at density 1, so a mass taken from the shape would be far
    // from the 2 set below.
    big.GetComponent<BoxCollider2D>()->size = {10, 10};
    big.GetComponent<Rigidbody2D>()->SetMass(2);
    big.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Steps(1);
    EXPECT_FLOAT_EQ(big.GetComponent<Rigidbody2D>()->mass(), 2);
    big.GetComponent<Rigidbody2D>()->AddForce({20, 0});  // a = F / m for one step
    Steps(1);
    // 20 / 2 is 10, and 10 for 0.02 s gives 0.2. Gravity is off for this box, so the force is all
    // that moves it.
    EXPECT_NEAR(big.GetComponent<Rigidbody2D>()->velocity().x, 20 / 2 * 0.02f, 1e-4);

    // An edge chain is solid from its left: listed left to right, from above.
    engine::SceneObject& ledge = engine.CreateObject("Ledge");
    // Far from the big box, which reaches x = 5 and drifts right by only about 0.5 during the 120
    // steps.
    ledge.transform().localPosition = {30, 0, 0};
    ledge.AddComponent<EdgeCollider2D>().points = {{-3, 0}, {3, 0}};
    engine::SceneObject& rocket = Box("Rocket", {30, -2});
    rocket.GetComponent<Rigidbody2D>()->SetGravityScale(-1);  // rises through
    engine::SceneObject& stone = Box("Stone", {30.5f, 3});    // falls onto it
    Steps(120);
    EXPECT_GT(rocket.transform().position().y, 2);
    // Half the stone's height above the chain at y = 0: it lies on top and has not sunk through.
    EXPECT_NEAR(stone.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Physics2D, AShapeBox2DCannotTakeIsNamedAndStaysOutWhileTheRestJoins) {
    struct Case {
        // Also becomes the object's name, by which the error message is recognised.
        const char* name;
        std::function<void(engine::SceneObject&)> add;
        // A piece of the message that gives the reason for the refusal.
        const char* says;
    };
    const std::vector<Case> cases = {
        {"Bent",
         [](engine::SceneObject& o) {
             // The outline turns left at (2, 0) but right at (1, 0.2), so that corner points
             // inward.
             o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}};
         },
         "not convex"},
        {"Line",
         [](engine::SceneObject& o) {
             o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}};
         },
         "3 to 8 points"},
        {"Dot", [](engine::SceneObject& o) { o.AddComponent<CircleCollider2D>().radius = 0; },
         "too small"},
        {"Flat",
         [](engine::SceneObject& o) {
             o.AddComponent<BoxCollider2D>().size = {1, 0};
         },
         "too small"},
        {"Stutter",
         [](engine::SceneObject& o) {
             // The last two points are only 0.001 apart.
             o.AddComponent<EdgeCollider2D>().points = {{0, 0}, {1, 0}, {1.001f, 0}};
         },
         "closer than"},
    };
    for (const Case& c : cases) {
        c.add(engine.CreateObject(c.name));
    }
    // A valid collider added after the bad ones, to show that their refusal does not keep later
    // shapes out.
    Ground();
    Steps(1);
    auto& world = engine.Service<PhysicsWorld2D>();
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(world.colliders().size(), 1u);
    EXPECT_EQ(world.colliders()[0]->object().name, "Ground");
    for (const Case& c : cases) {
        bool named = false;
        for (const std::string& text : capture.Texts(log::Level::Error)) {
            // Name and reason must stand in the same message; finding them in two different ones
            // does not count.
            named |= text.find(std::string(" on ") + c.name + ":") != std::string::npos &&
                     text.find(c.says) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.name << " in " << ::testing::PrintToString(capture.Texts());
    }
    // Further steps would log more errors if the refused shapes were tried again each time.
    Steps(5);
    EXPECT_EQ(capture.Texts(log::Level::Error).size(), cases.size());  // once each
}

TEST_F(Physics2D, NothingOfAnUnloadedSceneStaysInTheWorld) {
    // The function is kept and builds the scene when it is loaded. Scenes are numbered in the
    // order they are added, so this one is 0 and the empty one is 1.
    engine.AddScene("cars", [this](engine::Engine& e) {
        (void)e;
        Ground();
        Box("Box", {0, 1.2f});
    });
    engine.AddScene("empty", [](engine::Engine&) {});
    engine.LoadScene(0);
    // Long enough for the box to land, so the scene is unloaded in the middle of a contact.
    Steps(30);
    auto& world = engine.Service<PhysicsWorld2D>();
    EXPECT_EQ(world.BodyCount(), 2);
    // Drops the enter lines, so that the last check sees only what unloading wrote.
    Take();
    engine.LoadScene(1);
    Steps(2);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_TRUE(world.colliders().empty());
    // The lines belong to the fixture and not to the scene, so they can still be read after both
    // objects are gone.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Box: exit Ground", "Ground: exit Box"}));
}

}  // namespace
}  // namespace vornik::physics2d
