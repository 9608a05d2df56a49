/*
 * Taps a button on a headless page and reads back the waveforms that reach the simulated phone. A
 * click goes from the UI button through VibrationButton to the vibration player, and the fixture
 * records the result as a line. The material's constant 0.5 is 127.5 out of 255 and arrives as
 * 128; since 128 is no multiple of 20, the line reads "wave 128", not "stripe N".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/interaction/vibration_button.h"
#include "demos/shell/material_name_displayer.h"
#include "platform/ui/text.h"
#include "tests/demos/interaction/haptics_page_fixture.h"

namespace vornik::demos::testing {
namespace {

using Played = std::vector<std::string>;

// One player with one material ("buzz", felt at 128), and a button on the page.
class VibrationButtonTest : public HapticsPageTest {
  protected:
    VibrationButtonTest() {
        FakeMaterial buzz;
        buzz.vibrationLength = 0.01f;
        buzz.vibration = [](float) { return 0.5f; };
        player = &AddPlayer<playback::MobileHapticsVibration>({Material("buzz", buzz)});
        rect = &AddImageRect("Button", {300, 120});
    }
    // The object is inactive while its components are added and filled, so activation finds the
    // player, the index and the UI button already in place.
    VibrationButton& MakeButton(int index, bool withButton = true) {
        auto& object = rect->object();
        object.SetActive(false);
        if (withButton) {
            object.AddComponent<ui::Button>();
        }
        auto& vibration = object.AddComponent<VibrationButton>();
        vibration.mobileHapticsVibration = player;
        vibration.materialIndex = index;
        object.SetActive(true);
        return vibration;
    }
    void Click() { Tap(CenterOf(*rect)); }

    playback::MobileHapticsVibration* player = nullptr;
    ui::RectTransform* rect = nullptr;
};

TEST_F(VibrationButtonTest, EachClickPlaysItsMaterialOnce) {
    auto& button = MakeButton(0);
    Click();
    EXPECT_EQ(TakeWaves(), (Played{"wave 128"}));
    Click();
    Click();
    EXPECT_EQ(TakeWaves(), (Played{"wave 128", "wave 128"}));
    ASSERT_NE(button.HapticsMaterial(), nullptr);
    EXPECT_EQ(button.HapticsMaterial()->name, "buzz");
    // A press that slides off before the release is no click.
    Press(CenterOf(*rect));
    Move({5, 5});
    Release();
    EXPECT_TRUE(TakeWaves().empty());
}

TEST_F(VibrationButtonTest, OneListenerWhateverTheEnableHistory) {
    auto& button = MakeButton(0);
    button.SetEnabled(false);
    Click();
    EXPECT_TRUE(TakeWaves().empty());
    button.SetEnabled(true);
    // Two more rounds of enabling, this time through the object: a listener left over from an
    // earlier round would make the single click below play twice.
    rect->object().SetActive(false);
    rect->object().SetActive(true);
    Click();
    EXPECT_EQ(TakeWaves(), (Played{"wave 128"}));
}

TEST_F(VibrationButtonTest, IndexOutsideTheListPlaysNothing) {
    // The player has one material, so 1 is the first index past the end; -1 below tries the other
    // side.
    auto& button = MakeButton(1);
    Click();
    EXPECT_TRUE(TakeWaves().empty());
    EXPECT_EQ(button.HapticsMaterial(), nullptr);
    button.materialIndex = -1;
    Click();
    EXPECT_TRUE(TakeWaves().empty());
}

TEST_F(VibrationButtonTest, DestroyedOrMissingPlayerIsIgnoredSilently) {
    auto& button = MakeButton(0);
    engine.Destroy(&player->object());
    Step();
    // Drops whatever the destruction logged, so the final check speaks only for the clicks. From
    // here on the fixture's raw player pointer must not be used.
    capture.Clear();
    Click();
    EXPECT_TRUE(TakeWaves().empty());
    EXPECT_EQ(button.HapticsMaterial(), nullptr);
    button.mobileHapticsVibration = nullptr;
    Click();
    EXPECT_TRUE(TakeWaves().empty());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(VibrationButtonTest, WithoutButtonNothingIsSubscribed) {
    MakeButton(0, false);
    Click();
    EXPECT_TRUE(TakeWaves().empty());
}

TEST_F(VibrationButtonTest, LabelShowsTheMaterialsName) {
    auto& labelRect = AddRect("Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &rect->object());
    auto& label = labelRect.object().AddComponent<ui::Text>();
    MakeButton(0);
    // The object is already active, so the displayer gets its label only after being added; the
    // name is read after the next frame.
    rect->object().AddComponent<MaterialNameDisplayer>().text = label;
    Step();
    EXPECT_EQ(label.text, "buzz");
}

}  // namespace
}  // namespace vornik::demos::testing
