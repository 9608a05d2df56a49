// The car page of the showcase scene as a person meets it: turned to, its controls held with a
// finger, its engine felt through the vibrator.

#include <string>

#include "demos/interaction/car_controller.h"
#include "demos/shell/horizontal_multi_view.h"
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

}  // namespace
}  // namespace vornik::showcase::testing
