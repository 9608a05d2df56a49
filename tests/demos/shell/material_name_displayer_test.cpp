/*
 * Checks that a displayer writes the name of the material held by a component on its own object
 * into a linked label, once, on the first frame. Page() builds the widget, displayer and label,
 * and returns the label so that a test can compare its text before and after Step(). The label
 * starts with a known text, which tells an untouched label from a written one.
 */
#include <gtest/gtest.h>

#include "demos/shell/i_haptics_material.h"
#include "demos/shell/material_name_displayer.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::demos {
namespace {

class FakeWidget : public engine::Component, public IHapticsMaterial {
  public:
    haptic_renderer::TextAssetRef material;
    haptic_renderer::TextAssetRef HapticsMaterial() const override { return material; }
};

class MaterialNameDisplayerTest : public testing::UiFixture {
  protected:
    // A widget (when given) and a displayer on one object, a label on its child.
    ui::Text& Page(bool widget, haptic_renderer::TextAssetRef material, bool linkLabel = true) {
        auto& rect = AddImageRect("Widget", {200, 100});
        auto& labelRect = AddRect("Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &rect.object());
        auto& label = labelRect.object().AddComponent<ui::Text>();
        label.text = "scene text";
        if (widget) {
            rect.object().AddComponent<FakeWidget>().material = std::move(material);
        }
        auto& displayer = rect.object().AddComponent<MaterialNameDisplayer>();
        if (linkLabel) {
            // Without the link the label still exists, so a test can see that nothing wrote to it.
            displayer.text = label;
        }
        return label;
    }
};

TEST_F(MaterialNameDisplayerTest, ShowsTheMaterialsNameOnTheFirstFrame) {
    auto& label = Page(true, haptic_renderer::MakeTextAsset("heartbeat", "{}"));
    EXPECT_EQ(label.text, "scene text");
    Step();
    EXPECT_EQ(label.text, "heartbeat");
    // Overwriting the label exposes a second write, which would otherwise put back the same name
    // unnoticed.
    label.text = "changed";
    Step();
    EXPECT_EQ(label.text, "changed");  // once only
}

TEST_F(MaterialNameDisplayerTest, MissingPiecesLeaveTheLabel) {
    // The three pages share one Step(), so the empty log checked at the end covers every case at
    // once.
    auto& noMaterial = Page(true, nullptr);
    auto& noWidget = Page(false, nullptr);
    auto& noLabel = Page(true, haptic_renderer::MakeTextAsset("tap", "{}"), false);
    Step();
    EXPECT_EQ(noMaterial.text, "scene text");
    EXPECT_EQ(noWidget.text, "scene text");
    EXPECT_EQ(noLabel.text, "scene text");
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
}  // namespace vornik::demos
