#include "platform/host/gl/framebuffer_rect.h"

#include <gtest/gtest.h>

namespace vornik::desktop {
namespace {

// The framebuffer is 100 pixels high in every case; a pixel is in when its centre is.
TEST(ToFramebuffer, TakesThePixelsWhoseCentresAreInside) {
    struct Case {
        const char* name;
        WindowRect rect;
        glm::vec2 scale;
        FramebufferRect pixels;
    };
    const Case cases[] = {
        {"whole pixels", {10, 20, 30, 40}, {1, 1}, {10, 40, 30, 40}},
        // The right edge on a pixel's centre: that pixel is out, as the bezel drawn to the same
        // edge leaves it; floor(x) + ceil(width) took it in.
        {"right edge on a centre", {45, 0, 422.5f, 100}, {1, 1}, {45, 0, 422, 100}},
        {"edges inside pixels", {10.2f, 10.7f, 20.6f, 20.1f}, {1, 1}, {10, 69, 21, 20}},
        {"left edge past a centre", {10.6f, 0, 5, 100}, {1, 1}, {11, 0, 5, 100}},
        {"a hi-dpi framebuffer", {10.25f, 5, 20, 10}, {2, 2}, {20, 70, 40, 20}},
        {"empty", {10, 10, 0, 0}, {1, 1}, {10, 90, 0, 0}},
    };
    for (const Case& c : cases) {
        const FramebufferRect got = ToFramebuffer(c.rect, c.scale, 100);
        EXPECT_EQ(got.x, c.pixels.x) << c.name;
        EXPECT_EQ(got.y, c.pixels.y) << c.name;
        EXPECT_EQ(got.width, c.pixels.width) << c.name;
        EXPECT_EQ(got.height, c.pixels.height) << c.name;
    }
}

// Rectangles side by side share no column and leave none out, however they fall on pixels.
TEST(ToFramebuffer, NeighboursNeitherOverlapNorLeaveAGap) {
    for (float x = 0; x < 3; x += 0.125f) {
        const FramebufferRect a = ToFramebuffer({x, 0, 7.3f, 10}, {1, 1}, 10);
        const FramebufferRect b = ToFramebuffer({x + 7.3f, 0, 4.6f, 10}, {1, 1}, 10);
        EXPECT_EQ(a.x + a.width, b.x) << x;
    }
}

}  // namespace
}  // namespace vornik::desktop
