#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "demos/interaction/extended_stiffness_slider.h"
#include "demos/interaction/stiffness_slider.h"
#include "demos/interaction/texture_slider.h"
#include "platform/ui/slider.h"
#include "playback/mobile_haptics_stiffness.h"
#include "playback/mobile_haptics_texture.h"
#include "tests/demos/interaction/haptics_page_fixture.h"

namespace vornik::demos::testing {
namespace {

using playback::testing::FakeRenderer;
using playback::testing::Query;

constexpr int kFirstId = FakeRenderer::kFirstId;

// A 400 × 40 slider in the middle of the screen, its value read from the press along its width.
class HapticSlidersTest : public HapticsPageTest {
  protected:
    ui::Slider& AddSlider(float minValue = 0.0f, float maxValue = 1.0f) {
        sliderRect = &AddImageRect("Slider", {400, 40});
        ui::Slider& slider = sliderRect->object().AddComponent<ui::Slider>();
        slider.SetMinValue(minValue);
        slider.SetMaxValue(maxValue);
        slider.SetWholeNumbers(true);  // the haptic slider must switch it off
        return slider;
    }
    // The screen point at this fraction of the slider's width.
    glm::vec2 Along(float fraction) const {
        const ui::Rect area = sliderRect->WorldRect();
        return {area.x + area.width * fraction, area.center().y};
    }
    playback::MobileHapticsStiffness& AddStiffnessPlayer() {
        return AddPlayer<playback::MobileHapticsStiffness>({Material("spring", FakeMaterial{})});
    }

    ui::RectTransform* sliderRect = nullptr;
};

TEST_F(HapticSlidersTest, HeldStiffnessSliderQueriesEveryFrameWithTheSameValue) {
    auto& player = AddStiffnessPlayer();
    ui::Slider& slider = AddSlider();
    auto& haptic = sliderRect->object().AddComponent<StiffnessSlider>();
    haptic.SetHandler(&player);
    EXPECT_FALSE(slider.wholeNumbers());

    Step(3);
    EXPECT_TRUE(renderer.stiffnessQueries.empty()) << "nothing is felt before a press";

    Press(Along(0.25f));
    Step(9);
    EXPECT_EQ(renderer.stiffnessQueries, std::vector<Query>(10, Query{kFirstId, 0.25f}));

    // A drag changes the depth; the release keeps the last value and stops the queries.
    renderer.stiffnessQueries.clear();
    Move(Along(0.625f));
    Release();
    Step(5);
    EXPECT_EQ(renderer.stiffnessQueries, (std::vector<Query>{{kFirstId, 0.625f}}));
}

TEST_F(HapticSlidersTest, SlidersWithoutPlayerOrSliderDoNothing) {
    AddSlider();
    sliderRect->object().AddComponent<StiffnessSlider>();
    sliderRect->object().AddComponent<TextureSlider>();
    auto& bare = engine.CreateObject("NoSlider").AddComponent<ExtendedStiffnessSlider>();
    bare.SetHandler(&AddStiffnessPlayer());
    Press(Along(0.5f));
    Step(3);
    Release();
    Step(3);
    EXPECT_TRUE(renderer.stiffnessQueries.empty());
    EXPECT_TRUE(TakePlayed().empty());
    EXPECT_TRUE(capture.Texts(log::Level::Warning).empty());
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

TEST_F(HapticSlidersTest, ExtendedSliderSpringsBackAtBackSpeedAndStopsAtZero) {
    auto& player = AddStiffnessPlayer();
    ui::Slider& slider = AddSlider();
    auto& haptic = sliderRect->object().AddComponent<ExtendedStiffnessSlider>();
    haptic.SetHandler(&player);
    ASSERT_EQ(haptic.BackSpeed(), 2.0f);

    Press(Along(0.9f));
    Move(Along(1.5f));  // the drag follows the finger past the end: the value stops at 1
    ASSERT_EQ(slider.value(), 1.0f);
    Release();  // the release frame already moves it by one step
    renderer.stiffnessQueries.clear();

    std::vector<float> values{slider.value()};
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        values.push_back(slider.value());
    }
    EXPECT_NEAR(values[0], 1.0f - 2.0f * vornik::testing::kUiFrame, 1e-5f);
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_GE(values[i], 0.0f);
        EXPECT_LE(values[i], values[i - 1]);
        if (values[i - 1] > 2.0f * vornik::testing::kUiFrame) {
            EXPECT_NEAR(values[i - 1] - values[i], 2.0f * vornik::testing::kUiFrame, 1e-5f);
        }
    }
    // Half a second of frames, give or take the frame the rounding leaves.
    const auto moving = std::count_if(values.begin(), values.end(), [](float v) { return v > 0; });
    EXPECT_GE(moving, 28);
    EXPECT_LE(moving, 31);
    EXPECT_EQ(values.back(), 0.0f);
    EXPECT_TRUE(renderer.stiffnessQueries.empty()) << "the return is not felt";

    // A new press stops the return where the finger puts it.
    slider.SetValue(0.8f);
    Press(Along(0.5f));
    Step(5);
    EXPECT_EQ(slider.value(), 0.5f);
}

TEST_F(HapticSlidersTest, ExtendedSliderReleasedAtANegativeValueStaysThere) {
    ui::Slider& slider = AddSlider(-1.0f, 1.0f);
    sliderRect->object().AddComponent<ExtendedStiffnessSlider>();
    Press(Along(0.25f));
    Release();
    Step(10);
    EXPECT_EQ(slider.value(), -0.5f);
}

TEST_F(HapticSlidersTest, ExtendedSliderNamesItsMaterial) {
    auto asset = Material("rubber", FakeMaterial{});
    auto& player = AddPlayer<playback::MobileHapticsStiffness>({asset});
    AddSlider();
    auto& haptic = sliderRect->object().AddComponent<ExtendedStiffnessSlider>();
    EXPECT_EQ(haptic.HapticsMaterial(), nullptr) << "no player";
    haptic.SetHandler(&player);
    EXPECT_EQ(haptic.HapticsMaterial(), asset);
    haptic.SetMaterialIndex(1);
    EXPECT_EQ(haptic.HapticsMaterial(), nullptr) << "an index past the list";
}

TEST_F(HapticSlidersTest, TextureSliderPlaysItsValueEveryFrameEvenWhenItStays) {
    auto& player = AddPlayer<playback::MobileHapticsTexture>({Material("wood", StripedTexture())});
    ui::Slider& slider = AddSlider();
    auto& haptic = sliderRect->object().AddComponent<TextureSlider>();
    haptic.SetHandler(&player);

    slider.SetValue(0.65f);  // forwards into felt stripe 6
    Step();
    EXPECT_EQ(TakeWaves(), std::vector<std::string>{"stripe 6"});
    slider.SetValue(0.45f);  // backwards into stripe 4
    Step();
    EXPECT_EQ(TakeWaves(), std::vector<std::string>{"stripe 4"});
    // The value stays; the next frame's call repeats it, which the player takes as a turn
    // forwards and answers with the stretch ahead. Only a call made every frame shows this.
    Step();
    EXPECT_EQ(TakeWaves(), std::vector<std::string>{"stripe 4"});
    Step(10);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(HapticSlidersTest, ReEnablingKeepsOneListenerAndForgetsValuesSetMeanwhile) {
    auto& player = AddStiffnessPlayer();
    ui::Slider& slider = AddSlider();
    auto& stiffness = sliderRect->object().AddComponent<StiffnessSlider>();
    auto& texture = sliderRect->object().AddComponent<TextureSlider>();
    stiffness.SetHandler(&player);
    EXPECT_EQ(slider.onValueChanged.Count(), 2u);

    Press(Along(0.25f));
    Release();
    stiffness.SetEnabled(false);
    texture.SetEnabled(false);
    EXPECT_EQ(slider.onValueChanged.Count(), 0u);
    slider.SetValue(0.75f);
    stiffness.SetEnabled(true);
    texture.SetEnabled(true);
    EXPECT_EQ(slider.onValueChanged.Count(), 2u);

    // A press where the slider already stands reports no new value: the depth felt is the one
    // last seen while enabled.
    renderer.stiffnessQueries.clear();
    Press(Along(0.75f));
    EXPECT_EQ(renderer.stiffnessQueries, (std::vector<Query>{{kFirstId, 0.25f}}));
}

}  // namespace
}  // namespace vornik::demos::testing
