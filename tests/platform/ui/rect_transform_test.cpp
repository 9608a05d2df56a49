#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/rect_transform.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::ui {
namespace {

using testing::UiFixture;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;                       // local, relative to the pivot
    glm::vec2 bottomLeft, topRight;  // world corners, screen pixels
};

// On a 1080 × 1920 portrait screen at scale 1 the canvas spans the screen, centred.
const LayoutCase kLayouts[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {0, 0},
     {-100, -50, 200, 100},
     {440, 910},
     {640, 1010}},
    {"bottom left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {100, 50},
     {10, 20},
     {0, 0, 100, 50},
     {10, 20},
     {110, 70}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -40},
     {0, 0},
     {-520, -940, 1040, 1880},
     {20, 20},
     {1060, 1900}},
    {"top bar",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 200},
     {0, 0},
     {-540, -200, 1080, 200},
     {0, 1720},
     {1080, 1920}},
    {"pivot at top right",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 1},
     {100, 100},
     {0, 0},
     {-100, -100, 100, 100},
     {440, 860},
     {540, 960}},
    {"partial anchor box",
     {0.25f, 0},
     {0.75f, 0.5f},
     {0, 0},
     {0, 0},
     {5, 5},
     {0, 0, 540, 960},
     {275, 5},
     {815, 965}},
};

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, LayoutTable) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        auto& rect = AddRect(c.name, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition,
                             nullptr, c.pivot);
        const Rect r = rect.rect();
        ExpectNear(r.position(), c.rect.position(), "rect position");
        ExpectNear(r.size(), c.rect.size(), "rect size");
        const auto corners = rect.GetWorldCorners();
        ExpectNear(glm::vec2(corners[0]), c.bottomLeft, "bottom-left corner");
        ExpectNear(glm::vec2(corners[1]), {c.bottomLeft.x, c.topRight.y}, "top-left corner");
        ExpectNear(glm::vec2(corners[2]), c.topRight, "top-right corner");
        ExpectNear(glm::vec2(corners[3]), {c.topRight.x, c.bottomLeft.y}, "bottom-right corner");
        // The Transform carries the laid-out pivot.
        ExpectNear(glm::vec2(rect.transform().position()), c.bottomLeft - c.rect.position(),
                   "pivot in the world");
    }
}

// Inside a parent that is not centred on its pivot, on a canvas at scale 2: the anchor box is
// taken from the parent's rect (whose origin is the parent's pivot, here its bottom-right
// corner), offsets are canvas units, and world corners are pixels. The parent is 200 × 100
// canvas units with its pivot 300, 50 units from the canvas's bottom-left corner, so it covers
// pixels 200..600 × 100..300.
const LayoutCase kNestedLayouts[] = {
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -20},
     {0, 0},
     {-90, -40, 180, 80},
     {220, 120},
     {580, 280}},
    {"top right corner, inset",
     {1, 1},
     {1, 1},
     {1, 1},
     {40, 20},
     {-5, -5},
     {-40, -20, 40, 20},
     {510, 250},
     {590, 290}},
    {"right half",
     {0.5f, 0},
     {1, 1},
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0, 100, 100},
     {400, 100},
     {600, 300}},
    {"bottom bar, raised",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 10},
     {0, 2},
     {-100, 0, 200, 10},
     {200, 104},
     {600, 124}},
};

TEST_F(RectTransformTest, NestedLayoutTableOnAScaledCanvas) {
    canvas->SetScaleFactor(2);
    auto& parent = AddRect("Parent", {0, 0}, {0, 0}, {200, 100}, {300, 50}, nullptr, {1, 0});
    ExpectNear(glm::vec2(parent.GetWorldCorners()[0]), {200, 100}, "parent bottom-left");
    ExpectNear(glm::vec2(parent.GetWorldCorners()[2]), {600, 300}, "parent top-right");
    for (const LayoutCase& c : kNestedLayouts) {
        SCOPED_TRACE(c.name);
        auto& rect = AddRect(c.name, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition,
                             &parent.object(), c.pivot);
        const Rect r = rect.rect();
        ExpectNear(r.position(), c.rect.position(), "rect position");
        ExpectNear(r.size(), c.rect.size(), "rect size");
        const auto corners = rect.GetWorldCorners();
        ExpectNear(glm::vec2(corners[0]), c.bottomLeft, "bottom-left corner");
        ExpectNear(glm::vec2(corners[2]), c.topRight, "top-right corner");
        // A press lands by the same geometry: just inside the bottom-left corner, not outside.
        EXPECT_TRUE(rect.ContainsScreenPoint(c.bottomLeft + glm::vec2(1)));
        EXPECT_FALSE(rect.ContainsScreenPoint(c.bottomLeft - glm::vec2(1)));
    }
}

// A pager 400 wide showing page 2 of three: the strip is 1200 wide, anchored to the pager's
// left edge and stretched over its height, at anchored x 600 − 800.
TEST_F(RectTransformTest, StripOfThreePagesShowsTheThirdInThePager) {
    auto& pager = AddRect("Pager", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800});
    auto& strip = AddRect("Strip", {0, 0}, {0, 1}, {100, 0}, {0, 0}, &pager.object());
    strip.SetSizeWithCurrentAnchors(Axis::Horizontal, 1200);
    strip.SetAnchoredPosition({strip.rect().width * 0.5f - 400 * 2, 0});

    EXPECT_FLOAT_EQ(strip.rect().width, 1200);
    EXPECT_FLOAT_EQ(strip.rect().height, 800);
    EXPECT_FLOAT_EQ(strip.anchoredPosition().x, -200);
    const Rect world = strip.WorldRect();
    const Rect window = pager.WorldRect();
    EXPECT_FLOAT_EQ(world.xMin() + 800, window.xMin());  // page 2 starts at the pager's left
    EXPECT_FLOAT_EQ(world.xMax(), window.xMax());
    EXPECT_FLOAT_EQ(world.yMin(), window.yMin());
    EXPECT_FLOAT_EQ(world.yMax(), window.yMax());
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsAnchorsOnStretchedRects) {
    auto& rect = AddRect("Half", {0, 0}, {0.5f, 1}, {0, 0});
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(rect.rect().width, 300);
    EXPECT_FLOAT_EQ(rect.sizeDelta().x, 300 - 540);
    EXPECT_EQ(rect.anchorMax(), glm::vec2(0.5f, 1));
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, 100);
    EXPECT_FLOAT_EQ(rect.rect().height, 100);
    EXPECT_FLOAT_EQ(rect.rect().width, 300);
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerOnly) {
    auto& rect = AddRect("Box", {0, 0}, {1, 1}, {0, 0});
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    const Rect world = rect.WorldRect();
    EXPECT_FLOAT_EQ(world.xMin(), 10);
    EXPECT_FLOAT_EQ(world.yMin(), 20);
    EXPECT_FLOAT_EQ(world.xMax(), 1050);
    EXPECT_FLOAT_EQ(world.yMax(), 1880);
}

TEST_F(RectTransformTest, CanvasScaleMapsCanvasUnitsToPixels) {
    canvas->SetScaleFactor(2);
    EXPECT_FLOAT_EQ(canvasRect->rect().width, 540);
    auto& rect = AddRect("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {50, 0});
    const Rect world = rect.WorldRect();
    EXPECT_FLOAT_EQ(world.xMin(), 540);
    EXPECT_FLOAT_EQ(world.xMax(), 740);
    EXPECT_FLOAT_EQ(world.yMin(), 860);
    // A bad factor is refused and named.
    canvas->SetScaleFactor(0);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
}

TEST_F(RectTransformTest, ScaleWithScreenSizeFollowsTheScreen) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {540, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_FLOAT_EQ(canvasRect->rect().width, 540);
}

// Children follow their parent's size and the screen even when nothing told them.
TEST_F(RectTransformTest, LayoutFollowsParentAndScreenChanges) {
    auto& parent = AddRect("Parent", {0, 0}, {0, 0}, {200, 200}, {0, 0}, nullptr, {0, 0});
    auto& child = AddRect("Corner", {1, 1}, {1, 1}, {10, 10}, {0, 0}, &parent.object(), {1, 1});
    ExpectNear(glm::vec2(child.transform().position()), {200, 200}, "before");
    parent.SetSizeDelta({300, 100});
    ExpectNear(glm::vec2(child.transform().position()), {300, 100}, "after a resize");

    auto& topRight = AddRect("TopRight", {1, 1}, {1, 1}, {10, 10}, {0, 0}, nullptr, {1, 1});
    SetScreen(DeviceScreen::NotchedLandscape());
    ExpectNear(glm::vec2(topRight.GetWorldCorners()[2]), {2340, 1080}, "after a rotation");
}

TEST_F(RectTransformTest, InverseTransformFollowsRotationAndScale) {
    auto& bar = AddRect("Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
    bar.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    EXPECT_TRUE(bar.ContainsScreenPoint({540, 960 + 80}));
    EXPECT_FALSE(bar.ContainsScreenPoint({540 + 80, 960}));
    ExpectNear(bar.ScreenToLocal({540, 960 + 80}), {80, 0}, "rotated local point");

    bar.transform().localRotation = glm::quat(1, 0, 0, 0);
    bar.transform().localScale = glm::vec3(2);
    ExpectNear(bar.ScreenToLocal({540 + 150, 960}), {75, 0}, "scaled local point");
    EXPECT_TRUE(bar.ContainsScreenPoint({540 + 150, 960}));
    // Left and bottom edges are inside, right and top edges outside.
    EXPECT_TRUE(bar.ContainsScreenPoint({540 - 200, 960 - 20}));
    EXPECT_FALSE(bar.ContainsScreenPoint({540 + 200, 960}));

    bar.transform().localScale = glm::vec3(0);  // degenerate: nothing is inside
    EXPECT_FALSE(bar.ContainsScreenPoint({540, 960}));
}

}  // namespace
}  // namespace vornik::ui
