// The car page of the showcase scene as a person meets it: turned to, its controls held with a
// finger, its engine felt through the vibrator.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "demos/interaction/car_controller.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/physics2d/camera_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "tests/apps/showcase/showcase_fixture.h"

namespace vornik::showcase::testing {
namespace {

constexpr int kCarPage = 5;

class ShowcaseCar : public ShowcaseFixture {
  protected:
    engine::SceneObject& World() { return *Object("CarWorld"); }
    demos::CarController& Car() { return *Find<demos::CarController>("Car"); }
};

TEST_F(ShowcaseCar, TheWorldShowsOnlyOnItsPageAndTheControlsDriveExactlyWhileHeld) {
    ASSERT_NE(Object("CarWorld"), nullptr);
    EXPECT_FALSE(World().activeSelf());
    Click("Previous");  // wraps from the first page to the last, the car's
    ASSERT_EQ(Find<demos::HorizontalMultiView>("Pager")->currentView, kCarPage);
    ASSERT_TRUE(World().activeSelf());
    host.Seconds(1);  // the car settles on the ground
    EXPECT_TRUE(Car().IsGrounded());
    const float start = Object("Car")->transform().position().x;
    const std::size_t before = Events("android").size();

    ASSERT_TRUE(host.PressTarget("Accelerate"));
    host.Frames(1);
    EXPECT_TRUE(Car().IsAccelerating());
    EXPECT_FALSE(Car().IsDecelerating());
    host.Seconds(2);
    EXPECT_TRUE(Car().IsAccelerating());
    EXPECT_GT(Car().MotorCurrentAverageSpeed(), 10);
    host.Release();
    host.Frames(1);
    EXPECT_FALSE(Car().IsAccelerating());
    EXPECT_GT(Object("Car")->transform().position().x, start + 4);
    // The engine is felt: the stiffness player sent bursts while the revs rose.
    EXPECT_GT(Events("android").size(), before);

    ASSERT_TRUE(host.PressTarget("Brake"));
    host.Frames(1);
    EXPECT_TRUE(Car().IsDecelerating());
    EXPECT_FALSE(Car().IsAccelerating());
    host.Release();
    host.Frames(1);
    EXPECT_FALSE(Car().IsDecelerating());

    Click("Next");  // back to the first page: the world goes, and with it the car's physics
    EXPECT_FALSE(World().activeSelf());
}

// The car's pose seen from its body: where a point of the world is in the body's frame.
glm::vec2 InBody(const engine::SceneObject& body, glm::vec3 world) {
    const glm::vec3 local =
        glm::inverse(body.transform().rotation()) * (world - body.transform().position());
    return {local.x, local.y};
}

float Degrees(const engine::SceneObject& body) {
    const glm::quat q = body.transform().rotation();
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

TEST_F(ShowcaseCar, ALapWithAccelerateHeldEndsOnItsWheelsAndIsPutBackWithACut) {
    Click("Previous");
    ASSERT_TRUE(World().activeSelf());
    engine::SceneObject& body = *Object("Car");
    const engine::SceneObject* wheels[] = {Object("RearWheel"), Object("FrontWheel")};
    const auto* camera = Find<physics2d::Camera2D>("CarCamera");
    engine::SceneObject& note = *Object("CarResetNote");
    const float startX = body.transform().position().x;
    // The body's underside, and the tyres' radius, as the scene gives them.
    constexpr float kUnderside = 0.02f;
    constexpr float kTyre = 0.26f;
    // Box2D lets a limit be passed by its linear slop (0.005 m) for a step.
    constexpr float kSlop = 0.01f;

    ASSERT_TRUE(host.PressTarget("Accelerate"));
    float steepest = 0, deepest = -1, travel = -1;
    int resets = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const float before = body.transform().position().x;
        host.Frames(1);
        steepest = std::max(steepest, std::abs(Degrees(body)));
        for (const engine::SceneObject* wheel : wheels) {
            deepest = std::max(deepest, InBody(body, wheel->transform().position()).y + kTyre);
        }
        for (const physics2d::WheelJoint2D* joint : body.GetComponents<physics2d::WheelJoint2D>()) {
            travel = std::max(travel, joint->jointTranslation());
        }
        if (body.transform().position().x < before - 10) {
            ++resets;
            SCOPED_TRACE(resets);
            EXPECT_NEAR(body.transform().position().x, startX, 0.01f);
            // A cut: the view is on the car at once, not panning back over the world.
            EXPECT_NEAR(camera->centre().x, startX + camera->offset.x, 0.01f);
            EXPECT_TRUE(note.activeSelf());
            host.Seconds(2.1f);
            EXPECT_FALSE(note.activeSelf()) << "the note goes after two seconds";
        }
    }
    EXPECT_GE(resets, 2) << "every lap ends standing at the far wall, and is put back";
    EXPECT_LT(steepest, 60.0f) << "never on its roof, nor rearing";
    EXPECT_LE(deepest, kUnderside + kSlop) << "a tyre reached into the body";
    // The joints' limit (0.06 up the axis) holds, but for what a hard landing pushes past it in
    // a step before the solver brings it back.
    EXPECT_LE(travel, 0.06f + 0.03f);
    EXPECT_FALSE(note.activeSelf());
}

TEST_F(ShowcaseCar, TheBodySettlesOnItsSpringsWithoutBouncing) {
    Click("Previous");
    engine::SceneObject& body = *Object("Car");
    std::vector<float> heights;
    for (int frame = 0; frame < 180; ++frame) {
        host.Frames(1);
        heights.push_back(body.transform().position().y);
    }
    const float rest = heights.back();
    const auto lowest = std::min_element(heights.begin(), heights.end());
    // After the deepest compression of the landing the body rises to rest and stays there: it
    // never goes back down by more than a millimetre, nor above rest.
    for (auto at = lowest + 1; at != heights.end(); ++at) {
        EXPECT_GE(*at, *(at - 1) - 0.001f) << "frame " << at - heights.begin();
        EXPECT_LE(*at, rest + 0.002f) << "frame " << at - heights.begin();
    }
}

// The preview draws at 60 frames a second over 50 physics steps: at speed the car and its wheels
// move on every frame, by even steps (without interpolation every sixth frame would stand still,
// the next one make up for it), so against the smoothly following camera it does not judder.
TEST_F(ShowcaseCar, AtSpeedTheDrawnCarMovesOnEveryFrameByEvenSteps) {
    Click("Previous");
    host.Seconds(1);  // landed
    Car().SetIsAccelerating(true);
    host.Seconds(1.5f);  // up to speed on the flat before the hill
    const auto x = [&](const char* name) { return Object(name)->transform().position().x; };
    float car = x("Car"), wheel = x("FrontWheel");
    std::vector<float> steps;
    for (int frame = 0; frame < 30; ++frame) {
        host.Frames(1);
        steps.push_back(x("Car") - car);
        EXPECT_GT(x("FrontWheel"), wheel) << "frame " << frame;
        car = x("Car"), wheel = x("FrontWheel");
    }
    const auto [least, most] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_GT(*least, 0.0f);
    EXPECT_GT(*least, 0.6f * *most) << "steps from " << *least << " to " << *most;
}

}  // namespace
}  // namespace vornik::showcase::testing
