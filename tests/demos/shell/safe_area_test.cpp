/*
 * Checks how a rect's anchors follow the screen's safe area, as fractions of the screen size.
 * Fit() attaches the component with the chosen direction and side, and its result can be read at
 * once, without a Step(). Later frames rewrite the anchors only after SetScreen() has changed the
 * safe area, so anchors set by other code stay until then.
 */
#include <gtest/gtest.h>

#include "demos/shell/safe_area.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::demos {
namespace {

// On the notched portrait phone: safe from y 48 (gesture bar) to 2244 (the notch above).
class SafeAreaTest : public testing::UiFixture {
  protected:
    SafeAreaTest() : UiFixture(ui::DeviceScreen::NotchedPortrait()) {}

    SafeArea& Fit(ui::RectTransform& rect, int direction, int side) {
        auto& object = rect.object();
        // Inactive while the fields are set, so that activation applies the test's choices and not
        // the defaults.
        object.SetActive(false);
        auto& area = object.AddComponent<SafeArea>();
        // A value of -1 has every bit set and so selects both directions, while 0 selects none;
        // side takes -1 in the same way.
        area.safeDirection = static_cast<SafeArea::Direction>(direction);
        area.side = static_cast<SafeArea::Side>(side);
        object.SetActive(true);
        return area;
    }
    // These anchors differ from the safe area's on every edge, so an edge left alone can be told
    // from a rewritten one.
    ui::RectTransform& Panel() { return AddRect("Panel", {0.1f, 0.05f}, {0.9f, 0.95f}, {0, 0}); }
};

TEST_F(SafeAreaTest, DefaultFillsTheSafeArea) {
    auto& rect = AddRect("Safe", {0, 0}, {1, 1}, {0, 0});
    Fit(rect, -1, -1);
    const ui::Rect world = rect.WorldRect();
    const ui::Rect safe = ui::DeviceScreen::NotchedPortrait().safeArea;
    EXPECT_FLOAT_EQ(world.xMin(), safe.xMin());
    EXPECT_FLOAT_EQ(world.yMin(), safe.yMin());
    EXPECT_FLOAT_EQ(world.xMax(), safe.xMax());
    EXPECT_NEAR(world.yMax(), safe.yMax(), 1e-3f);
}

TEST_F(SafeAreaTest, VerticalSecondMovesOnlyTheTopAnchor) {
    auto& rect = Panel();
    Fit(rect, SafeArea::Vertical, SafeArea::Second);
    // The safe bottom 48 plus the safe height 2196 gives the top edge 2244, about 0.959 of the
    // height 2340.
    EXPECT_FLOAT_EQ(rect.anchorMax().y, (48.0f + 2196.0f) / 2340.0f);
    EXPECT_EQ(rect.anchorMin(), glm::vec2(0.1f, 0.05f));
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 0.9f);
}

TEST_F(SafeAreaTest, ReappliesOnlyWhenTheSafeAreaChanges) {
    auto& rect = Panel();
    Fit(rect, -1, -1);
    Step();
    rect.SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});  // someone else moves it
    Step();
    EXPECT_EQ(rect.anchorMin(), glm::vec2(0.2f, 0.2f));  // same area: left alone
    SetScreen(ui::DeviceScreen::NotchedLandscape());
    Step();
    // In landscape 2340 is the width, so a 96 pixel inset on the left gives about 0.041.
    EXPECT_FLOAT_EQ(rect.anchorMin().x, 96.0f / 2340.0f);
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 1.0f);
}

TEST_F(SafeAreaTest, NoDirectionRewritesNothingButStoresTheArea) {
    auto& rect = Panel();
    auto& area = Fit(rect, 0, -1);
    EXPECT_EQ(rect.anchorMin(), glm::vec2(0.1f, 0.05f));
    EXPECT_EQ(rect.anchorMax(), glm::vec2(0.9f, 0.95f));
    // The area counts as applied: turning the directions on waits for the next change.
    area.safeDirection = static_cast<SafeArea::Direction>(-1);
    Step();
    EXPECT_EQ(rect.anchorMin(), glm::vec2(0.1f, 0.05f));
    // A screen with a different safe area makes the stored one stale, and the directions turned on
    // above take effect.
    SetScreen(ui::DeviceScreen::Portrait());
    Step();
    EXPECT_EQ(rect.anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect.anchorMax(), glm::vec2(1, 1));
}

}  // namespace
}  // namespace vornik::demos
