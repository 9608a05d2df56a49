/*
 * Loads a small page from scene JSON and drives it to show that fields, object references and
 * event bindings survive the trip from text to live components. The fixture first registers the UI
 * component types with the engine, then the test loads the page, inspects the values the
 * components woke with, and finally fires both events. A tap travels from the button to the label,
 * and a value set in code travels from one slider to an image's fill.
 */
#include <gtest/gtest.h>

#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::ui {
namespace {

class UiComponentsTest : public testing::UiFixture {
  protected:
    // This runs before the test body, so the type names used in the page are registered by the
    // time it is loaded.
    UiComponentsTest() { RegisterUiComponents(scene_data::Registry(engine)); }
};

// A button whose click sets a label through a binding, and a slider whose value feeds another.
constexpr const char* kPage = R"({
  "objects": [{"id": "canvas", "name": "Page", "components": [
      {"type": "Canvas", "fields": {"sortingOrder": 1}}, {"type": "RectTransform"}],
    "children": [
      {"id": "button", "name": "Go", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 100], "anchoredPosition": [0, 400]}},
        {"type": "Image", "fields": {"color": "#ff0000", "type": "Filled", "fillAmount": 3}},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "label", "component": "Text"},
                                                   "operation": "SetText", "argument": "clicked"}]}}]},
      {"id": "label", "name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "fields": {"text": "idle", "alignment": "UpperLeft"}}]},
      {"id": "slider", "name": "Slider", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 40]}},
        {"type": "Image"},
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 42,
                                      "onValueChanged": [{"target": {"ref": "fill", "component": "Image"},
                                                          "operation": "SetFillAmount"}]}}]},
      {"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
    ]}]
})";

TEST_F(UiComponentsTest, ScenesPlaceControlsAndBindTheirEvents) {
    const auto result = scene_data::LoadSceneText(engine, kPage, "page.json");
    // A failed load has to stop the test here, because the lines below dereference the objects and
    // components it should have made.
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    auto* label = result.Object("label")->GetComponent<Text>();
    auto* image = result.Object("button")->GetComponent<Image>();
    auto* slider = result.Object("slider")->GetComponent<Slider>();
    EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);  // clamped when it woke
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);     // put in range when it woke

    Tap(CenterOf(*result.Object("button")->GetComponent<RectTransform>()));
    EXPECT_EQ(label->text, "clicked");
    // The click binding carries a fixed argument, "clicked", while this one names none and so
    // receives the event's own value. 0.25 lies inside both the slider's 0 to 10 and the fill's 0
    // to 1, so no clamp hides a wrong value.
    slider->SetValue(0.25f);  // the binding passes the value on
    EXPECT_FLOAT_EQ(result.Object("fill")->GetComponent<Image>()->fillAmount(), 0.25f);
}

}  // namespace
}  // namespace vornik::ui
