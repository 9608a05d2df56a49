#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "platform/ui/slider.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::ui {
namespace {

using testing::UiFixture;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// A 400-wide slider: a fill area inset 20 on each side (360 wide) holding the fill.
class SliderTest : public UiFixture {
  protected:
    SliderTest() {
        rect = &AddImageRect("Slider", {400, 40});
        area = &AddRect("Fill Area", {0, 0}, {1, 1}, {-40, 0}, {0, 0}, &rect->object());
        fill = &AddImageRect("Fill", {0, 0}, {0, 0}, &area->object());
        fill->SetAnchors({0, 0}, {1, 1});
        slider = &rect->object().AddComponent<Slider>();
        slider->fillRect = fill;
        slider->onValueChanged.Subscribe([this](float value) { values.push_back(value); });
    }
    // Screen point at a fraction of the fill area's width.
    glm::vec2 Along(float fraction) const {
        const Rect world = area->WorldRect();
        return {world.xMin() + world.width * fraction, world.center().y};
    }

    RectTransform* rect = nullptr;
    RectTransform* area = nullptr;
    RectTransform* fill = nullptr;
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheFillArea) {
    slider->SetMaxValue(10);
    Press(Along(0.25f));
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    Move(Along(0.75f));
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    Move(Along(2.0f));  // beyond the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 10);
    Move(rect->WorldRect().center() + glm::vec2(0, 500));  // off the slider: still dragging
    EXPECT_NEAR(slider->value(), 5.0f, 1e-4f);
    Release();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[2], 10);
    // The fill ends where the value is.
    EXPECT_NEAR(fill->WorldRect().xMax(), Along(0.5f).x, 1e-3f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0);
}

TEST_F(SliderTest, RightToLeftCountsFromTheRight) {
    slider->direction = SliderDirection::RightToLeft;
    Tap(Along(0.25f));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->anchorMin().x, 0.25f, 1e-4f);
}

TEST_F(SliderTest, ValueSetFromCodeRaisesOnlyWhenItChanges) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(7);  // clamped to 1
    slider->SetValue(std::nanf(""));
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);

    // Narrowing the range or rounding moves the value, and says so.
    values.clear();
    slider->SetMinValue(0.4f);
    slider->SetMaxValue(3);
    slider->SetWholeNumbers(true);
    EXPECT_EQ(values, (std::vector<float>{0.4f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);  // rounding never leaves the range
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresThePointer) {
    slider->SetInteractable(false);
    Press(Along(0.5f));
    Move(Along(0.9f));
    Release();
    EXPECT_TRUE(values.empty());
    slider->SetEnabled(false);
    slider->SetInteractable(true);
    Tap(Along(0.5f));
    EXPECT_TRUE(values.empty());
}

class SliderDirectionTest : public UiFixture {};

// Every direction, on a canvas at scale 2, for a whole-number slider 0..10: a press 27% of the
// way along the fill area from its left or bottom edge (the area inset 20 units from the
// slider's ends). The value counts from the direction's start and is rounded; the fill grows
// from that start and the handle sits at the value, both on the slider's axis only.
TEST_F(SliderDirectionTest, PressCountsFromTheDirectionsStart) {
    struct Case {
        SliderDirection direction;
        float value;
        glm::vec2 fillMin, fillMax;  // anchors
        float handle;                // the handle's anchors on the axis
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, 3, {0, 0}, {0.3f, 1}, 0.3f},
        {SliderDirection::RightToLeft, 7, {0.3f, 0}, {1, 1}, 0.3f},
        {SliderDirection::BottomToTop, 3, {0, 0}, {1, 0.3f}, 0.3f},
        {SliderDirection::TopToBottom, 7, {0, 0.3f}, {1, 1}, 0.3f},
    };
    canvas->SetScaleFactor(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const bool vertical = c.direction == SliderDirection::BottomToTop ||
                              c.direction == SliderDirection::TopToBottom;
        const int axis = vertical ? 1 : 0;
        const glm::vec2 size = vertical ? glm::vec2(40, 400) : glm::vec2(400, 40);
        const glm::vec2 inset = vertical ? glm::vec2(0, -40) : glm::vec2(-40, 0);
        auto& rect = AddImageRect("Slider", size);
        auto& area = AddRect("Fill Area", {0, 0}, {1, 1}, inset, {0, 0}, &rect.object());
        auto& fill = AddRect("Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &area.object());
        auto& handleArea = AddRect("Handle Area", {0, 0}, {1, 1}, inset, {0, 0}, &rect.object());
        auto& handle = AddRect("Handle", {0, 0}, {1, 1}, {20, 20}, {0, 0}, &handleArea.object());
        rect.object().SetActive(false);
        auto& slider = rect.object().AddComponent<Slider>();
        slider.direction = c.direction;
        slider.fillRect = fill;
        slider.handleRect = handle;
        rect.object().SetActive(true);
        slider.SetMaxValue(10);
        slider.SetWholeNumbers(true);
        std::vector<float> values;
        slider.onValueChanged.Subscribe([&](float value) { values.push_back(value); });

        const Rect world = area.WorldRect();
        glm::vec2 point = world.center();
        point[axis] = world.position()[axis] + world.size()[axis] * 0.27f;
        Tap(point);
        EXPECT_FLOAT_EQ(slider.value(), c.value);
        EXPECT_EQ(values, std::vector<float>{c.value});
        ExpectNear(fill.anchorMin(), c.fillMin, "fill anchorMin");
        ExpectNear(fill.anchorMax(), c.fillMax, "fill anchorMax");
        EXPECT_NEAR(handle.anchorMin()[axis], c.handle, 1e-5f);
        EXPECT_NEAR(handle.anchorMax()[axis], c.handle, 1e-5f);
        EXPECT_EQ(handle.anchorMin()[1 - axis], 0.0f);  // the other axis is left alone
        EXPECT_EQ(handle.anchorMax()[1 - axis], 1.0f);
        engine.Destroy(&rect.object());
        Step();
    }
}

}  // namespace
}  // namespace vornik::ui
