// The car page's components on a real 2D world: a car of a body and two wheels on wheel joints,
// stepped at 50 frames a second (one fixed step a frame).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "demos/interaction/car_controller.h"
#include "demos/interaction/car_haptics.h"
#include "demos/interaction/car_scene_handler.h"
#include "demos/interaction/collision_checker.h"
#include "demos/interaction/interaction_components.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/physics2d_components.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "playback/playback_components.h"

namespace vornik::demos::testing {
namespace {

using physics2d::RigidbodyType2D;

// Builds small worlds in an engine, ticks them by hand and compares what the car's components then
// report. MakeCar assembles a car and hands back pointers to its parts; the driving tests change
// its controls or transform, advance time through Frames or Seconds, and read motor speeds,
// grounding and stiffness. Other tests use the same fixture for contact lists, log warnings, scene
// loading and the page handler. The engine and the log capture belong to the fixture, so no state
// passes from test to test. A test that builds several cars destroys one and ticks once before it
// builds the next.
constexpr float kFrame = 0.02f;

// Plain pointers into objects the engine owns: after engine.Destroy(body) a Car must not be used
// again. The joints are in MakeCar's order, rear then front, and the list is empty when the car
// was built without them.
struct Car {
    engine::SceneObject* body = nullptr;
    CarController* controller = nullptr;
    CarHaptics* haptics = nullptr;
    std::vector<physics2d::WheelJoint2D*> joints;

    // Driving forward is negative here: a car the controller reports at 10 has motors at -10. The
    // index is not checked, so a car without joints must not be asked.
    float MotorSpeed(int joint) const { return joints[joint]->motor().motorSpeed; }
};

class CarTest : public ::testing::Test {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(kFrame);
        }
    }
    // Rounds rather than truncates, because a float division such as 4.9 / 0.02 can land just
    // below the whole number and lose a frame. Half a second is 25 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    engine::SceneObject& Ground() {
        engine::SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<physics2d::EdgeCollider2D>().points = {{-100, 0}, {100, 0}};
        return ground;
    }

    // A car of the showcase's shape: a 2 × 0.4 body, wheels of radius 0.35 under its ends.
    Car MakeCar(glm::vec2 at, glm::vec2 maxSpeed, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                bool withJoints = true) {
        Car car;
        // Held until the return, so the whole car is assembled within one scope, including
        // maxSpeed, which is set after its controller is added.
        engine::Engine::BuildScope scope(engine);
        car.body = &engine.CreateObject("Car");
        car.body->transform().localPosition = {at.x, at.y, 0};
        auto& body = car.body->AddComponent<physics2d::Rigidbody2D>();
        // A kinematic body is not moved by gravity or forces, so tests that need exact speeds or
        // positions can leave it hanging at y = 5 with no ground.
        body.SetBodyType(type);
        car.body->AddComponent<physics2d::BoxCollider2D>().size = {2, 0.4f};
        car.body->AddComponent<CollisionChecker>();
        // The order matters to the tests: rear first makes joints[0] and GetChild(0) the rear
        // wheel.
        for (const float x : {-0.7f, 0.7f}) {
            engine::SceneObject& wheel =
                engine.CreateObject(x < 0 ? "RearWheel" : "FrontWheel", car.body);
            wheel.transform().localPosition = {x, -0.4f, 0};
            wheel.AddComponent<physics2d::Rigidbody2D>().SetMass(0.2f);
            wheel.AddComponent<physics2d::CircleCollider2D>().radius = 0.35f;
            wheel.AddComponent<CollisionChecker>();
            if (withJoints) {
                auto& joint = car.body->AddComponent<physics2d::WheelJoint2D>();
                joint.connectedBody = wheel.GetComponent<physics2d::Rigidbody2D>();
                // The same point as the wheel's local position, so the joint starts at its rest
                // place. The wheel's lowest point is 0.4 + 0.35 = 0.75 below the body's centre; a
                // car made at y = 0.8 therefore starts with its wheels 0.05 above the ground.
                joint.anchor = {x, -0.4f};
                joint.SetMotor({0, 20});
                car.joints.push_back(&joint);
            }
        }
        car.controller = &car.body->AddComponent<CarController>();
        car.controller->maxSpeed = maxSpeed;
        car.haptics = &car.body->AddComponent<CarHaptics>();
        return car;
    }

    // Declared before the engine, so it is listening before the engine is built and is destroyed
    // after it.
    log::Capture capture;
    engine::Engine engine;
};

// A range of [0, 0] leaves the acceleration nowhere to go, so the speed stays at 0. The motors are
// still on, because a control is held; letting go of both is what turns them off.
TEST_F(CarTest, WithTheDefaultRangeNoControlDrivesTheMotors) {
    Ground();
    Car car = MakeCar({0, 0.8f}, {0, 0});
    car.controller->SetIsAccelerating(true);
    Seconds(1);
    EXPECT_EQ(car.MotorSpeed(0), 0);
    EXPECT_EQ(car.MotorSpeed(1), 0);
    EXPECT_EQ(car.controller->MotorCurrentAverageSpeed(), 0);
    EXPECT_TRUE(car.controller->MotorsOn());
}

TEST_F(CarTest, AcceleratingFromRestGoesTenPerSecondToTheTopSpeedAndAStiffnessOfOne) {
    // A body that cannot move keeps the wheels' own speed out of it.
    Car car = MakeCar({0, 5}, {0, 100}, RigidbodyType2D::Kinematic);
    Frames(1);
    car.controller->SetIsAccelerating(true);
    // 50 frames of 10 × 0.02 add up to 10, a tenth of the top speed, hence the stiffness of 0.1
    // below.
    Seconds(1);
    EXPECT_NEAR(car.MotorSpeed(0), -10, 1e-3);
    EXPECT_NEAR(car.MotorSpeed(1), -10, 1e-3);
    EXPECT_NEAR(car.controller->MotorCurrentAverageSpeed(), 10, 1e-3);
    EXPECT_NEAR(car.haptics->StiffnessValue(), 0.1f, 1e-4);
    // Eleven seconds in all would give 110, so the speed has met the limit of 100 and can be
    // compared exactly.
    Seconds(10);
    EXPECT_EQ(car.MotorSpeed(0), -100);
    EXPECT_EQ(car.controller->MotorCurrentAverageSpeed(), 100);
    EXPECT_EQ(car.haptics->StiffnessValue(), 1);
    EXPECT_EQ(car.haptics->carMaxSpeed, 100);

    // Both held: +40 a second (deceleration 50 less acceleration 10), towards reverse.
    car.controller->SetIsDecelerating(true);
    Seconds(1);
    EXPECT_NEAR(car.MotorSpeed(0), -60, 1e-3);
    EXPECT_TRUE(car.controller->MotorsOn());

    // Decelerate alone holds at 0: reverse needs a negative lower end.
    car.controller->SetIsAccelerating(false);
    // From -60 at 50 a second the speed reaches 0 after 1.2 seconds; the rest of the three seconds
    // shows that it stops there instead of going on into reverse.
    Seconds(3);
    EXPECT_EQ(car.MotorSpeed(0), 0);
    EXPECT_TRUE(car.controller->MotorsOn());

    // Letting go hands the motors the wheels' own speed, with the motors off.
    car.controller->SetIsDecelerating(false);
    Frames(1);
    EXPECT_FALSE(car.controller->MotorsOn());
    EXPECT_NEAR(car.MotorSpeed(0), car.joints[0]->jointSpeed(), 1e-4);
}

// The mass multiplies the whole stored speed, not just the frame's step, so the speed compounds:
// -0.4, -1.2, -2.8 over three frames. Scaling the steps alone would give -1.2. With a mass of 1
// the multiplication changes nothing.
TEST_F(CarTest, AMassOtherThanOneScalesTheStoredSpeedAgainEveryFrame) {
    Car car = MakeCar({0, 5}, {0, 100}, RigidbodyType2D::Kinematic);
    car.body->GetComponent<physics2d::Rigidbody2D>()->SetMass(2);
    Frames(1);
    car.controller->SetIsAccelerating(true);
    Frames(3);
    // (((0 − 0.2) × 2 − 0.2) × 2 − 0.2) × 2
    EXPECT_NEAR(car.MotorSpeed(0), -2.8f, 1e-4);
}

TEST_F(CarTest, ScenesRaiseTheTopOfTheRangeToItsBottomWhenEditingIt) {
    // The scene text names components by type, so the types have to be registered before it is
    // loaded.
    playback::RegisterPlaybackComponents(scene_data::Registry(engine));
    physics2d::RegisterPhysics2dComponents(scene_data::Registry(engine));
    RegisterInteractionComponents(scene_data::Registry(engine));
    const auto result = scene_data::LoadSceneText(engine, R"({"objects": [
        {"id": "car", "name": "Car", "components": [
            {"type": "CarController", "fields": {"maxSpeed": [50, 20]}},
            {"type": "CarHaptics", "fields": {"carMaxSpeed": 7}}]}]})",
                                                  "car.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    const auto* controller = result.Object("car")->GetComponent<CarController>();
    EXPECT_EQ(controller->MotorMaxSpeed(), glm::vec2(50, 50));
    // The 7 written in the scene does not survive: the haptics take the controller's corrected top
    // speed, so the stiffness is measured against the range the car really has.
    EXPECT_EQ(result.Object("car")->GetComponent<CarHaptics>()->carMaxSpeed, 50);
    EXPECT_EQ(engine.Instantiate(*result.Object("car")).GetComponent<CarController>()->maxSpeed,
              glm::vec2(50, 50));
}

TEST_F(CarTest, ACarThatHasNotMovedNoticeablyForFiveSecondsIsPutBack) {
    struct Case {
        const char* name;
        // At 0.005 a second the car moves 0.0001 a frame and 0.025 in five seconds, too little to
        // count as a move, so the timer runs on as if it stood still.
        float creep;  // world units per second along x
    };
    for (const Case& c : {Case{"standing", 0}, Case{"creeping", 0.005f}}) {
        SCOPED_TRACE(c.name);
        Car car = MakeCar({0, 5}, {0, 100}, RigidbodyType2D::Kinematic);
        Frames(1);
        // Moved away (a noticeable move), then left there, standing or creeping.
        car.body->transform().SetPosition({4, 6, 0});
        car.body->transform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
        // Moves the car before the tick, so the frame already sees the new position.
        const auto creepFor = [&](float seconds) {
            for (int i = 0; i < std::lround(seconds / kFrame); ++i) {
                car.body->transform().Translate({c.creep * kFrame, 0, 0});
                Frames(1);
            }
        };
        creepFor(4.9f);
        EXPECT_GT(car.body->transform().position().x, 3.9f);  // not yet
        // 4.9 + 0.2 seconds crosses the limit of five. The few frames of creeping left after the
        // reset add about 0.0005, which stays within the tolerance of 0.001 below.
        creepFor(0.2f);
        EXPECT_NEAR(car.body->transform().position().x, 0, 1e-3);
        EXPECT_NEAR(car.body->transform().position().y, 5, 1e-3);
        EXPECT_NEAR(glm::angle(car.body->transform().rotation()), 0, 1e-3);
        // The wheels go with it.
        EXPECT_NEAR(car.body->GetChild(0)->transform().position().x, -0.7f, 1e-3);
        engine.Destroy(car.body);
        Frames(1);
    }
}

// A turn of two degrees at three and at six seconds restarts the timer, so at eight seconds it has
// run for two. Half a degree does not: the car goes back at five seconds, and the turn at six
// changes its rotation but leaves its position at the start.
TEST_F(CarTest, ATurnOnItsOwnRestartsTheFreezeTimerWhenItIsMoreThanADegree) {
    struct Case {
        float degrees;  // turned in place every three seconds
        bool putBack;   // by eight seconds after the last move
    };
    for (const Case& c : {Case{2.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.degrees);
        Car car = MakeCar({0, 5}, {0, 100}, RigidbodyType2D::Kinematic);
        Frames(1);
        car.body->transform().SetPosition({4, 6, 0});
        float angle = 0;
        for (int turn = 0; turn < 2; ++turn) {
            Seconds(3);
            angle += glm::radians(c.degrees);
            car.body->transform().SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
        }
        Seconds(2);
        // Tells the start, x = 0, from the place the car was moved to, x = 4.
        EXPECT_EQ(car.body->transform().position().x < 1, c.putBack);
        engine.Destroy(car.body);
        Frames(1);
    }
}

TEST_F(CarTest, TheStiffnessFollowsTheWheelsWhileCoastingAndReverseByItsMagnitude) {
    // Coasting: no control held, the value is the wheels' own speed over the top speed.
    Ground();
    Car car = MakeCar({0, 0.8f}, {0, 30});
    car.controller->SetIsAccelerating(true);
    Seconds(2);
    car.controller->SetIsAccelerating(false);
    Frames(3);
    ASSERT_FALSE(car.controller->MotorsOn());
    // Negated because a wheel rolling forward has a negative joint speed, while the stiffness is a
    // positive share of the top speed.
    const float wheels = -(car.joints[0]->jointSpeed() + car.joints[1]->jointSpeed()) / 2;
    EXPECT_GT(car.haptics->StiffnessValue(), 0.1f);
    EXPECT_NEAR(car.haptics->StiffnessValue(), wheels / 30, 0.02f);
    engine.Destroy(car.body);
    Frames(1);

    // Reverse: a range of [-30, 20] lets Brake drive backwards at 20, felt as 20 of the top 30.
    Car reversing = MakeCar({0, 5}, {-20, 30}, RigidbodyType2D::Kinematic);
    Frames(1);
    reversing.controller->SetIsDecelerating(true);
    // At 50 a second the speed would pass -20 after 0.4 seconds, so the lower end of the range
    // holds it there. The stiffness divides the magnitude by the upper end, 30, and comes to about
    // 0.67.
    Seconds(1);
    EXPECT_NEAR(reversing.controller->MotorCurrentAverageSpeed(), -20, 1e-3);
    EXPECT_NEAR(reversing.haptics->StiffnessValue(), 20.0f / 30, 1e-4);
}

TEST_F(CarTest, TheResetIsAnnouncedOnlyWhenItPutsTheCarBackFromElsewhere) {
    Car car = MakeCar({0, 5}, {0, 100}, RigidbodyType2D::Kinematic);
    int announced = 0;
    car.controller->OnStuckReset.Subscribe([&] { ++announced; });
    Frames(1);
    Seconds(5.2f);  // put back where it already is: nothing to say
    EXPECT_EQ(announced, 0);
    // This move counts as noticeable and starts the five seconds afresh, so the wait below is long
    // enough for exactly one more reset.
    car.body->transform().SetPosition({4, 5, 0});
    Seconds(5.2f);
    EXPECT_EQ(announced, 1);
    EXPECT_NEAR(car.body->transform().position().x, 0, 1e-3);
}

TEST_F(CarTest, OnItsRoofTheCarIsGroundedAndTheControlsDoNotTurnIt) {
    Ground();
    // Half the body's height is 0.2, so upside down the roof starts 0.05 above the ground with the
    // wheels in the air. Being grounded then comes from the body's own checker, and it is what
    // keeps the controls from turning the car.
    Car car = MakeCar({0, 0.25f}, {0, 30});
    car.body->transform().localRotation = glm::angleAxis(3.14159265f, glm::vec3(0, 0, 1));
    Seconds(1);
    ASSERT_TRUE(car.controller->IsGrounded());
    auto* body = car.body->GetComponent<physics2d::Rigidbody2D>();
    car.controller->SetIsAccelerating(true);
    Seconds(0.5f);
    EXPECT_TRUE(car.controller->IsGrounded());
    EXPECT_NEAR(body->angularVelocity(), 0, 0.05);
}

TEST_F(CarTest, InTheAirAccelerateTurnsTheCarBackwardsAndBothControlsCancel) {
    struct Case {
        bool accelerate, decelerate;
        // Positive is counterclockwise, which lifts the front, the end at +x. Multiplying the spin
        // by the sign lets one comparison serve both directions.
        int sign;  // of the angular velocity after a short while
    };
    for (const Case& c : {Case{true, false, +1}, Case{false, true, -1}, Case{true, true, 0}}) {
        Car car = MakeCar({0, 50}, {0, 30});
        car.controller->SetIsAccelerating(c.accelerate);
        car.controller->SetIsDecelerating(c.decelerate);
        Seconds(0.5f);
        EXPECT_FALSE(car.controller->IsGrounded());
        const float spin = car.body->GetComponent<physics2d::Rigidbody2D>()->angularVelocity();
        if (c.sign == 0) {
            EXPECT_NEAR(spin, 0, 0.05) << c.accelerate << c.decelerate;
        } else {
            EXPECT_GT(spin * static_cast<float>(c.sign), 0.5f) << c.accelerate << c.decelerate;
        }
        // The next car is built at the same spot and would collide with this one if it were still
        // there.
        engine.Destroy(car.body);
        Frames(1);
    }
}

TEST_F(CarTest, ACarWithoutJointsOrCheckersSaysSoOnceAtCreation) {
    Car car = MakeCar({0, 5}, {0, 30}, RigidbodyType2D::Kinematic, false);
    Frames(5);
    // Comparing the whole list after five frames shows that the warning is not repeated and that
    // the checkers, which this car does have, raise none.
    EXPECT_EQ(capture.Texts(log::Level::Warning),
              std::vector<std::string>{CarController::WARNING_NoWheelJoint2D});
    EXPECT_EQ(capture.Entries().back().context, "Car (CarController)");
    // With no joints to average, the speed is 0 rather than the result of a division by zero.
    EXPECT_EQ(car.controller->MotorCurrentAverageSpeed(), 0);

    capture.Clear();
    engine::SceneObject& bare = engine.CreateObject("Bare");
    // Added outside a build scope: both warnings are already logged when AddComponent returns,
    // with no frame run.
    bare.AddComponent<CarController>();
    EXPECT_EQ(capture.Texts(log::Level::Warning),
              (std::vector<std::string>{CarController::WARNING_NoWheelJoint2D,
                                        CarController::WARNING_NoWheelCollisionCheckers}));
    EXPECT_EQ(capture.Entries().back().context, "");
}

// Writes contacts down in the order they are raised, "+" for a start and "-" for an end, followed
// by the other object's name. The handlers hold this object's address, so it must not be copied or
// moved, and must live as long as the checker can raise events.
class Recording {
  public:
    explicit Recording(CollisionChecker& checker) {
        checker.OnCollisionEnter.Subscribe([this](const physics2d::Collision2D& c) {
            lines.push_back("+" + c.gameObject().name);
        });
        checker.OnCollisionExit.Subscribe([this](const physics2d::Collision2D& c) {
            lines.push_back("-" + c.gameObject().name);
        });
    }
    std::vector<std::string> lines;
};

// Keeps order and duplicates, so an object listed twice would show in the comparison. The pointers
// must not be null.
std::vector<std::string> Names(const std::vector<engine::SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const engine::SceneObject* object : objects) {
        names.push_back(object->name);
    }
    return names;
}

TEST_F(CarTest, TwoCollidersOfOneObjectAreListedOnceAndEitherEndingTakesItOff) {
    engine::SceneObject& ground = Ground();
    auto& checker = ground.AddComponent<CollisionChecker>();
    Recording events(checker);
    engine::SceneObject& block = engine.CreateObject("Block");
    block.transform().localPosition = {0, 0.6f, 0};
    block.AddComponent<physics2d::Rigidbody2D>();
    auto& left = block.AddComponent<physics2d::BoxCollider2D>();
    left.offset = {-0.6f, 0};
    block.AddComponent<physics2d::BoxCollider2D>().offset = {0.6f, 0};
    Seconds(1);
    EXPECT_EQ(Names(checker.CollisionTransforms()), std::vector<std::string>{"Block"});
    EXPECT_EQ(events.lines, std::vector<std::string>{"+Block"});

    // The contact ends at once, without a frame, and takes the whole object off the list. The
    // other collider neither keeps it there nor raises a second "+Block".
    left.SetEnabled(false);  // the right one still touches
    EXPECT_TRUE(checker.CollisionTransforms().empty());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"+Block", "-Block"}));
    // A read is a copy.
    std::vector<engine::SceneObject*> copy = checker.CollisionTransforms();
    copy.push_back(&ground);
    EXPECT_EQ(checker.CollisionCount(), 0u);
}

TEST_F(CarTest, ADisabledCheckerKeepsItsListsButRaisesNothing) {
    Ground();
    Car car = MakeCar({0, 0.8f}, {0, 30});
    CollisionChecker& checker = *car.body->GetChild(0)->GetComponent<CollisionChecker>();
    // Disabled before anything touches, so the contact both begins and ends while the checker is
    // off: the list has to follow both changes with no event recorded.
    checker.SetEnabled(false);
    Recording events(checker);
    Seconds(1);
    EXPECT_EQ(Names(checker.CollisionTransforms()), std::vector<std::string>{"Ground"});
    EXPECT_TRUE(car.controller->IsGrounded());
    car.body->GetChild(0)->GetComponent<physics2d::CircleCollider2D>()->SetEnabled(false);
    EXPECT_TRUE(checker.CollisionTransforms().empty());
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(CarTest, TheCarContentShowsExactlyWhileThePagerShowsTheCarPage) {
    HorizontalMultiView* pager = nullptr;
    engine::SceneObject* content = nullptr;
    CarSceneHandler* handler = nullptr;
    {
        // The block closes the scope before the first frame, with the handler's references and
        // page number already set.
        engine::Engine::BuildScope scope(engine);
        pager = &engine.CreateObject("Pager").AddComponent<HorizontalMultiView>();
        pager->viewsCount = 3;
        content = &engine.CreateObject("CarWorld");
        handler = &engine.CreateObject("CarPage").AddComponent<CarSceneHandler>();
        handler->horizontalMultiView = pager;
        handler->carContent = content;
        handler->carView = 1;
    }
    Frames(1);
    EXPECT_TRUE(content->activeSelf());  // the scene's state until the first change

    struct Step {
        int page;
        bool shown;
    };
    // Covers moving between two other pages, arriving at the car's page and leaving it. The
    // content is checked straight after ChangeView, so the change may not wait for a frame.
    for (const Step step : {Step{2, false}, Step{0, false}, Step{1, true}, Step{2, false}}) {
        pager->ChangeView(step.page);
        EXPECT_EQ(content->activeSelf(), step.shown) << "page " << step.page;
    }
    // Without a pager or content, nothing happens.
    handler->carContent = nullptr;
    // Called directly with the handler's own page, the one that would show the content, so the
    // null pointer is met on that path. The test passes by getting through the call.
    handler->OnViewChanged(1);
}

}  // namespace
}  // namespace vornik::demos::testing
