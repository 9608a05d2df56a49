/*
 * Checks how a phone screen is fitted into an area of the window and how points are converted
 * between the two. A PhoneLayout is built from the screen's pixel size and the area, and then
 * answers without further state. Plain conversion gives no value off the screen, while the clamped
 * one gives the nearest edge point.
 */
#include <gtest/gtest.h>

#include "platform/host/gl/phone_layout.h"

namespace vornik::desktop {
namespace {

TEST(PhoneLayout, FitsTheScreenKeepingItsShapeAndMapsBothWays) {
    // A 1080 × 2340 phone in a 600 × 1000 area at (0, 0).
    const PhoneLayout layout({1080, 2340}, {0, 0, 600, 1000});
    const WindowRect screen = layout.ScreenRect();
    // The height is the tighter limit here: the area is 0.6 as wide as high, the phone only about
    // 0.46.
    EXPECT_NEAR(screen.width / screen.height, 1080.0f / 2340.0f, 1e-3f);
    EXPECT_LE(screen.height, 1000 - 2 * PhoneLayout::kBezel + 0.5f);
    EXPECT_GE(screen.x, PhoneLayout::kBezel - 0.5f);

    // Window y grows downwards, screen y upwards from the bottom-left corner.
    const glm::vec2 topLeft{screen.x, screen.y};
    // Just above the lower edge, so that the point is surely on the screen and the optional read
    // below holds a value.
    const glm::vec2 bottomLeft{screen.x, screen.y + screen.height - 0.01f};
    EXPECT_NEAR(layout.ScreenFromWindow(topLeft)->y, 2340, 0.5f);
    EXPECT_NEAR(layout.ScreenFromWindow(bottomLeft)->y, 0, 0.5f);
    EXPECT_NEAR(layout.ScreenFromWindow(topLeft)->x, 0, 0.5f);

    for (const glm::vec2 point : {glm::vec2{1, 1}, glm::vec2{540, 1170}, glm::vec2{1000, 2300}}) {
        const auto back = layout.ScreenFromWindow(layout.WindowFromScreen(point));
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, point.x, 0.01f);
        EXPECT_NEAR(back->y, point.y, 0.01f);
    }
}

TEST(PhoneLayout, PointsOffTheScreenAreNotTouchesButDragsHoldToTheEdge) {
    const PhoneLayout layout({1080, 1920}, {100, 50, 540, 960});
    const WindowRect screen = layout.ScreenRect();
    EXPECT_FALSE(layout.ScreenFromWindow({screen.x - 1, screen.y + 10}).has_value());
    EXPECT_FALSE(layout.ScreenFromWindow({screen.x + 10, screen.y + screen.height + 1}));
    // Left of and above the screen: x is held at 0 and y at 1920, the top, since screen y grows
    // upwards.
    const glm::vec2 held = layout.ClampedScreenFromWindow({screen.x - 50, screen.y - 50});
    EXPECT_EQ(held, glm::vec2(0, 1920));
}

TEST(PhoneLayout, PreferredWindowLeavesRoomForThePanelAndFitsTheDisplay) {
    const glm::ivec2 size = PreferredWindowSize({1080, 2340}, {1920, 1000}, 560);
    EXPECT_LE(size.y, 1000);
    EXPECT_LE(size.x, 1920);
    // Beyond the 560 of the panel, more than 200 must be left for the phone.
    EXPECT_GT(size.x, 560 + 200);
    // An unknown display still gives a usable window.
    const glm::ivec2 unknown = PreferredWindowSize({1080, 2340}, {0, 0}, 560);
    EXPECT_GT(unknown.x, 560);
    EXPECT_GE(unknown.y, 320);
}

}  // namespace
}  // namespace vornik::desktop
