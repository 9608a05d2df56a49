/*
 * Checks that the built-in notched profiles are usable and that a Screen turns malformed ones
 * down, logging one error for each and keeping the size it had.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/log.h"
#include "platform/ui/screen.h"

namespace vornik::ui {
namespace {

TEST(ScreenTest, NotchedPortraitKeepsTheNotchAndGestureBarOutOfTheSafeArea) {
    const DeviceScreen notched = DeviceScreen::NotchedPortrait();
    EXPECT_EQ(notched.size, glm::ivec2(1080, 2340));
    EXPECT_LT(notched.safeArea.yMax(), 2340.0f);
    EXPECT_GT(notched.safeArea.yMin(), 0.0f);
    EXPECT_TRUE(notched.Problem().empty());
    EXPECT_TRUE(DeviceScreen::NotchedLandscape().Problem().empty());
}

TEST(ScreenTest, UnusableProfilesAreRefusedAndNamed) {
    log::Capture capture;
    Screen screen;
    // Each profile breaks one rule: a zero width, a safe area 80 units taller than its screen, and
    // a safe-area width that is not a number.
    DeviceScreen empty{"broken", {0, 1920}, {0, 0, 0, 1920}};
    DeviceScreen outside{"overhang", {1080, 1920}, {0, 0, 1080, 2000}};
    DeviceScreen nan{"nan", {1080, 1920}, {0, 0, std::nanf(""), 10}};
    for (const DeviceScreen& bad : {empty, outside, nan}) {
        EXPECT_FALSE(screen.SetProfile(bad));
    }
    // 1080 by 1920 is the size from before the loop, so a refused profile changes nothing.
    EXPECT_EQ(screen.width(), 1080);
    EXPECT_EQ(screen.height(), 1920);
    const auto errors = capture.Texts(log::Level::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'broken'"), std::string::npos);
    EXPECT_NE(errors[1].find("safe area"), std::string::npos);
}

}  // namespace
}  // namespace vornik::ui
