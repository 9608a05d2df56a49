/*
 * Checks the outline that FillOutline gives for a partly filled unit square, without drawing
 * anything. The outline is read as a triangle fan from its first point: FanArea compares its area
 * with the fill amount, and Inside tests one point that must be covered and one that must not.
 * Area alone would pass a fill that starts from the wrong side, so the cases need both checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/host/gl/renderer_2d.h"

namespace vornik::desktop {
namespace {

// The area of a fan from the first point (the renderer's triangles).
float FanArea(const std::vector<glm::vec2>& points) {
    float area = 0;
    // Writing i + 1 < size keeps the bound from wrapping below zero for an empty outline, which
    // has area 0, as do one or two points.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec2 a = points[i] - points[0];
        const glm::vec2 b = points[i + 1] - points[0];
        // The absolute value makes the winding irrelevant, as clockwise and anticlockwise fills
        // may list their points in opposite orders.
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

bool Inside(const std::vector<glm::vec2>& points, glm::vec2 p) {
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec2 a = points[0], b = points[i], c = points[i + 1];
        const auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        // The point is in the triangle when it lies on the same side of all three edges. Both
        // signs are accepted because the winding may be either, and a point on an edge counts as
        // inside.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
            return true;
        }
    }
    return false;
}

struct FillCase {
    Fill fill;
    glm::vec2 shown;   // a point the fill covers
    glm::vec2 hidden;  // a point it leaves out
};

// Radial fills sweep an angle; on a square the area follows the angle exactly at multiples of
// 45°, which the radial cases use.
TEST(FillOutline, CoversTheAmountFromItsOrigin) {
    // Origins 0 and 2 of a radial fill are the bottom and the top. The last case sweeps 0.625 ×
    // 360 = 225° clockwise from the right edge, past the bottom and left to the top-left corner,
    // so the top-right point stays out.
    const std::vector<FillCase> cases = {
        {{FillMethod::Horizontal, 0.3f, 0, true}, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {{FillMethod::Horizontal, 0.3f, 1, true}, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {{FillMethod::Vertical, 0.25f, 0, true}, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {{FillMethod::Vertical, 0.25f, 1, true}, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // A quarter clockwise from the bottom covers the bottom-left quarter.
        {{FillMethod::Radial360, 0.25f, 0, true}, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {{FillMethod::Radial360, 0.25f, 0, false}, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {{FillMethod::Radial360, 0.25f, 2, true}, {0.8f, 0.8f}, {0.2f, 0.8f}},
        {{FillMethod::Radial360, 0.625f, 1, true}, {0.2f, 0.2f}, {0.8f, 0.8f}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << static_cast<int>(c.fill.method) << " origin " << c.fill.origin
                     << " clockwise " << c.fill.clockwise << " amount " << c.fill.amount);
        const std::vector<glm::vec2> outline = FillOutline(c.fill);
        EXPECT_NEAR(FanArea(outline), c.fill.amount, 1e-4f);
        EXPECT_TRUE(Inside(outline, c.shown));
        EXPECT_FALSE(Inside(outline, c.hidden));
    }
}

TEST(FillOutline, EmptyAndFullAndNonsense) {
    for (const FillMethod method :
         {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        EXPECT_TRUE(FillOutline({method, 0, 0, true}).empty());
        EXPECT_TRUE(FillOutline({method, -2, 0, true}).empty());
        EXPECT_TRUE(
            FillOutline({method, std::numeric_limits<float>::quiet_NaN(), 0, true}).empty());
        EXPECT_NEAR(FanArea(FillOutline({method, 1, 0, true})), 1, 1e-4f);
        // Amounts above 1 act as 1, whatever the origin and direction.
        EXPECT_NEAR(FanArea(FillOutline({method, 7, 3, false})), 1, 1e-4f);
    }
}

}  // namespace
}  // namespace vornik::desktop
