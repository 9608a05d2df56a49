// The showcase scene as a person meets it: buttons found by name, pages turned, vibrations seen in
// the trace the tour writes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "demos/shell/horizontal_multi_view.h"
#include "platform/ui/text.h"
#include "tests/apps/showcase/showcase_fixture.h"

namespace vornik::showcase {
namespace {

// Checks the vibrations page and the pager through the host's trace and the scene's own
// components. The tests share the fixture's engine and host, which are built afresh for each test,
// so a page turned or a line traced in one never reaches the next.
class ShowcaseScene : public testing::ShowcaseFixture {
  protected:
    // The base constructor has already run the frame that loads the scene, so this is the second.
    ShowcaseScene() { host.Frames(1); }
};

TEST_F(ShowcaseScene, LoadsWithoutErrorsAndLabelsEveryButtonWithItsMaterial) {
    for (const auto& line : Events("log")) {
        EXPECT_NE(line["level"], "error") << line.dump();
    }
    for (const std::string material :
         {"tap", "click", "double_click", "success", "failure", "heartbeat", "punch",
          "engine_rumble", "explosion", "pickup"}) {
        std::string name = "Vibrate";
        // Set at the start and after each underscore, which is dropped: "double_click" gives
        // "VibrateDoubleClick", whose label is "VibrateDoubleClickLabel".
        bool upper = true;
        for (char c : material) {
            if (c == '_') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(c)) : c;
            upper = false;
        }
        const ui::Text* label = Find<ui::Text>(name + "Label");
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text, material);
    }
}

TEST_F(ShowcaseScene, ClickingAButtonByNameSendsItsWaveformToThePhone) {
    // Taken before the click so that lines from loading are left out.
    const std::size_t before = TraceSize();
    Click("VibrateHeartbeat");
    const auto inputs = Events("input", before);
    // Must stop the test here, as front() on an empty vector is undefined.
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.front()["target"], "VibrateHeartbeat");
    std::vector<nlohmann::ordered_json> waveforms;
    for (const auto& line : Events("android", before)) {
        if (line.value("call", "") == "createWaveform") {
            waveforms.push_back(line);
        }
    }
    ASSERT_EQ(waveforms.size(), 1u);
    EXPECT_GT(waveforms[0]["timings"].size(), 2u);
    EXPECT_EQ(waveforms[0]["timings"].size(), waveforms[0]["amplitudes"].size());
}

TEST_F(ShowcaseScene, HeaderButtonsTurnThePagesAndWrap) {
    auto* pager = Find<demos::HorizontalMultiView>("Pager");
    ASSERT_NE(pager, nullptr);
    Click("Next");
    EXPECT_EQ(pager->currentView, 1);
    // From page 1 the first Previous reaches page 0 and the second wraps to the last.
    Click("Previous");
    Click("Previous");
    EXPECT_EQ(pager->currentView, pager->viewsCount - 1);
    // A page slid off the screen cannot be touched, so a script cannot name its buttons.
    EXPECT_FALSE(host.PressTarget("VibrateTap"));
}

}  // namespace
}  // namespace vornik::showcase
