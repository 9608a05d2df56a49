/*
 * Checks that a button reports one press and one release per touch, by counting its two events.
 * The constructor subscribes the counters, and the tests drive the button with simulated pointers
 * or by calling its handlers directly. A release counts only while a reported press is still held,
 * and switching the component off and on drops that press.
 */
#include <gtest/gtest.h>

#include "demos/shell/simple_button.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::demos {
namespace {

class SimpleButtonTest : public testing::UiFixture {
  protected:
    SimpleButtonTest() {
        rect = &AddImageRect("Button", {200, 200});
        button = &rect->object().AddComponent<SimpleButton>();
        button->onPointerDown.Subscribe([this] { ++downs; });
        button->onPointerUp.Subscribe([this] { ++ups; });
    }
    ui::RectTransform* rect = nullptr;
    SimpleButton* button = nullptr;
    int downs = 0;
    int ups = 0;
};

TEST_F(SimpleButtonTest, OnePressAndOneReleasePerTouch) {
    Press(CenterOf(*rect), 0);
    Press(CenterOf(*rect) + glm::vec2(10, 0), 1);  // a second finger while down
    Release(0);
    Release(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(button->isDown());
}

TEST_F(SimpleButtonTest, ReleaseWithoutPressReportsNothing) {
    button->OnPointerUp({});
    EXPECT_EQ(ups, 0);
    // A press elsewhere released over the button is not its release either.
    Press({10, 10});
    Move(CenterOf(*rect));
    Release();
    // Neither counter ever goes down, so a zero sum means both are zero.
    EXPECT_EQ(downs + ups, 0);
}

TEST_F(SimpleButtonTest, ReenablingWhileHeldDropsTheRelease) {
    Press(CenterOf(*rect));
    button->SetEnabled(false);
    button->SetEnabled(true);
    Release();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    // A fresh tap shows that the dropped release leaves no stale state behind.
    Tap(CenterOf(*rect));
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
}

TEST_F(SimpleButtonTest, InteractableFlagDoesNotGateTheEvents) {
    button->SetInteractable(false);
    Tap(CenterOf(*rect));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // A disabled one reports nothing, called directly or not.
    button->SetEnabled(false);
    // The direct call bypasses the event system, so the component itself has to refuse the press.
    button->OnPointerDown({});
    EXPECT_EQ(downs, 1);
}

}  // namespace
}  // namespace vornik::demos
