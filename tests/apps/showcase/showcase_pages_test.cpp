// The sliders, textures and find-the-object pages of the showcase scene as a person meets them:
// the page turned to with the header's Next button, a finger pressed and slid by screen pixels,
// and what reached the simulated phone read back from the host's trace. The widgets' own rules
// are their unit tests' business; these check that the scene wires each one to the right player
// and material, and that a touch on the page as laid out gets through.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "demos/interaction/object_to_find.h"
#include "demos/interaction/object_zone.h"
#include "demos/interaction/texture_area.h"
#include "demos/shell/horizontal_multi_view.h"
#include "demos/shell/page_dots.h"
#include "platform/animation/animation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/apps/showcase/showcase_fixture.h"

namespace vornik::showcase {
namespace {

constexpr int kSlidersPage = 1;
constexpr int kTexturesPage = 2;
constexpr int kFindPage = 3;

class ShowcasePages : public testing::ShowcaseFixture {
  protected:
    // The match-three board falls into place, and logs it, in the scene's first second; a
    // person's first touch comes later, and the log read here then belongs to the page.
    ShowcasePages() { host.Seconds(1); }

    // Clicks Next until the page is current; the trace from here on belongs to the page.
    void TurnTo(int page) {
        const auto* pager = Find<demos::HorizontalMultiView>("Pager");
        ASSERT_NE(pager, nullptr);
        for (int click = 0; click < 5 && pager->currentView != page; ++click) {
            Click("Next");
        }
        ASSERT_EQ(pager->currentView, page);
        host.Frames(2);
        from = TraceSize();
    }

    // The centre of a named object as a finger finds it; fails the test when it is off screen.
    glm::vec2 CentreOf(const std::string& name) {
        const std::optional<glm::vec2> centre = ui::FindRectCenter(engine, name);
        EXPECT_TRUE(centre.has_value()) << name << " is not on screen";
        return centre.value_or(glm::vec2(0));
    }

    // Touch 0 goes down at `start` and slides to `end` in `steps` frames, then lifts.
    void Slide(glm::vec2 start, glm::vec2 end, int steps) {
        host.Press(start);
        host.Frames(1);
        for (int step = 1; step <= steps; ++step) {
            host.Move(start + (end - start) * (static_cast<float>(step) / steps));
            host.Frames(1);
        }
        host.Release();
        host.Frames(1);
    }

    // The phone's calls of one kind since `since` (the page's start by default).
    std::vector<nlohmann::ordered_json> Calls(const std::string& call,
                                              std::optional<std::size_t> since = {}) {
        std::vector<nlohmann::ordered_json> found;
        const auto& lines = host.trace().Lines();
        for (std::size_t i = since.value_or(from); i < lines.size(); ++i) {
            if (lines[i]["event"] == "android" && lines[i].value("call", "") == call) {
                found.push_back(lines[i]);
            }
        }
        return found;
    }

    // The contexts of the log lines since the page's start: a texture player logs each stretch
    // it sends under its own object's name.
    std::vector<std::string> LogContexts() {
        std::vector<std::string> contexts;
        const auto& lines = host.trace().Lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i]["event"] == "log" && !lines[i].value("context", "").empty()) {
                contexts.push_back(lines[i]["context"]);
            }
        }
        return contexts;
    }

    std::vector<nlohmann::ordered_json> Errors() {
        std::vector<nlohmann::ordered_json> errors;
        for (const auto& line : host.trace().Lines()) {
            if (line["event"] == "log" && line["level"] == "error") {
                errors.push_back(line);
            }
        }
        return errors;
    }

    std::size_t from = 0;
};

// A stiffness burst: six 5 ms steps at one level (the players' pair layout, twelve entries).
std::optional<int> BurstLevel(const nlohmann::ordered_json& waveform) {
    const auto& amplitudes = waveform["amplitudes"];
    if (waveform["timings"].size() != 12 || amplitudes.size() != 12) {
        return std::nullopt;
    }
    for (const auto& amplitude : amplitudes) {
        if (amplitude != amplitudes[0]) {
            return std::nullopt;
        }
    }
    return amplitudes[0].get<int>();
}

// The header's dots: one per page, the current one lit, each a tap away from its page.
TEST_F(ShowcasePages, APageDotGoesToItsPageAndTheCurrentDotIsLit) {
    auto* pager = Find<demos::HorizontalMultiView>("Pager");
    ASSERT_NE(pager, nullptr);
    const auto lit = [&](int page) {
        const auto* dots = Find<demos::PageDots>("PageDots");
        return Find<ui::Image>("PageDot" + std::to_string(page + 1))->color == dots->currentColor;
    };
    ASSERT_EQ(Object("PageDots")->childCount(), static_cast<std::size_t>(pager->viewsCount))
        << "a dot for every page";
    EXPECT_TRUE(lit(0));
    for (const int page : {3, 1, pager->viewsCount - 1, 0}) {
        Click("PageDot" + std::to_string(page + 1));
        EXPECT_EQ(pager->currentView, page);
        host.Frames(1);
        for (int other = 0; other < pager->viewsCount; ++other) {
            EXPECT_EQ(lit(other), other == page) << "dot " << other << " on page " << page;
        }
    }
}

// Stop on the vibrations page cancels what the page's player plays.
TEST_F(ShowcasePages, StopCutsAVibrationShort) {
    Click("VibrateEngineRumble");
    ASSERT_TRUE(host.device().Playing());
    const std::size_t before = TraceSize();
    Click("Stop");
    EXPECT_FALSE(host.device().Playing());
    bool cancelled = false;
    for (const auto& call : Events("android", before)) {
        cancelled |= call.value("call", "") == "cancel";
    }
    EXPECT_TRUE(cancelled);
}

TEST_F(ShowcasePages, EachStiffnessSliderIsFeltThroughTheVibratorWhileHeldAndMoved) {
    TurnTo(kSlidersPage);
    struct Case {
        const char* slider;
        int levelInTheMiddle;  // the material's stiffness at depth 0.5, out of 255
    };
    // The detent gives way past the middle (0.2 there); the spring resists in proportion (0.5).
    const Case cases[] = {{"StiffnessSlider", 51}, {"SpringSlider", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        const std::size_t before = host.trace().Lines().size();
        const glm::vec2 middle = CentreOf(c.slider);
        host.Press(middle);
        host.Frames(2);
        const auto pressed = Calls("createWaveform", before);
        ASSERT_EQ(pressed.size(), 1u) << "the press alone is felt at once";
        EXPECT_EQ(BurstLevel(pressed[0]), c.levelInTheMiddle);

        for (int step = 1; step <= 6; ++step) {  // deeper, towards the right end
            host.Move(middle + glm::vec2(60.0f * step, 0));
            host.Frames(2);
        }
        const auto moved = Calls("createWaveform", before);
        ASSERT_GE(moved.size(), 3u);
        for (const auto& waveform : moved) {
            EXPECT_TRUE(BurstLevel(waveform).has_value()) << waveform.dump();
        }
        EXPECT_GT(BurstLevel(moved.back()).value_or(0), c.levelInTheMiddle);

        host.Release();
        host.Frames(60);
        EXPECT_EQ(Calls("createWaveform", before).size(), moved.size())
            << "nothing is felt once the finger has let go";
    }
    // Only the spring slider went back to 0 by itself meanwhile.
    EXPECT_EQ(Find<ui::Slider>("SpringSlider")->value(), 0.0f);
    EXPECT_GT(Find<ui::Slider>("StiffnessSlider")->value(), 0.5f);
    EXPECT_TRUE(Errors().empty()) << Errors()[0].dump();
}

TEST_F(ShowcasePages, TheTextureSliderPlaysItsOwnPlayerAlongTheTrackAndNothingAtRest) {
    TurnTo(kSlidersPage);
    const glm::vec2 middle = CentreOf("TextureSlider");
    Slide(middle, middle + glm::vec2(300, 0), 15);
    const std::size_t slid = Calls("createWaveform").size();
    EXPECT_GE(slid, 3u);
    for (const std::string& context : LogContexts()) {
        EXPECT_EQ(context, "TextureSliderPlayer (MobileHapticsTexture)");
    }
    EXPECT_EQ(Find<ui::Text>("TextureSliderLabel")->text, "corduroy");

    host.Frames(30);
    EXPECT_EQ(Calls("createWaveform").size(), slid) << "a slider at rest sends nothing";
}

TEST_F(ShowcasePages, EveryTextureAreaPlaysItsMaterialUnderASlidingFingerAndIsLabelledWithIt) {
    TurnTo(kTexturesPage);
    struct Case {
        const char* area;
        const char* material;
    };
    const Case cases[] = {{"WoodArea", "wood"},
                          {"GratingArea", "metal_grating"},
                          {"SandArea", "sand"},
                          {"CorduroyArea", "corduroy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const auto* area = Find<demos::TextureArea>(c.area);
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->HapticsMaterial(), nullptr);
        EXPECT_EQ(area->HapticsMaterial()->name, c.material);
        EXPECT_EQ(Find<ui::Text>(std::string(c.area) + "Label")->text, c.material);

        from = TraceSize();
        // Across the left 40 % of the area (480 wide) and back, 16 pixels a frame.
        const glm::vec2 centre = CentreOf(c.area);
        Slide(centre - glm::vec2(180, 0), centre + glm::vec2(12, 0), 12);
        Slide(centre + glm::vec2(12, 0), centre - glm::vec2(180, 0), 12);
        EXPECT_GE(Calls("createWaveform").size(), 2u);
        const std::vector<std::string> contexts = LogContexts();
        ASSERT_FALSE(contexts.empty());
        for (const std::string& context : contexts) {
            EXPECT_EQ(context, std::string(c.area) + "Player (MobileHapticsTexture)");
        }
    }
    EXPECT_TRUE(Errors().empty()) << Errors()[0].dump();
}

TEST_F(ShowcasePages, SearchingIsFeltAndPressingTheHiddenObjectRevealsItAndHidesItElsewhere) {
    TurnTo(kFindPage);
    auto* object = Find<demos::ObjectToFind>("FindObject");
    auto* animation = Find<animation::Animation>("FindObject");
    auto* zone = Find<ui::RectTransform>("FindZone");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(Find<demos::ObjectZone>("FindZone")->GetObjectToFind(), object);
    engine::Transform& icon = Named(object->object(), "Icon")->transform();
    EXPECT_EQ(icon.localScale, glm::vec3(0, 0, 1)) << "hidden until found";

    // From 600 pixels above the object down onto it: the zone's ridges reach the phone.
    const glm::vec2 hidden = CentreOf("FindObject");
    Slide(hidden + glm::vec2(0, 600), hidden + glm::vec2(0, 60), 27);
    EXPECT_FALSE(object->Found()) << "sliding over it does not find it";
    EXPECT_GE(Calls("createWaveform").size(), 3u);
    for (const std::string& context : LogContexts()) {
        EXPECT_EQ(context, "FindPlayer (MobileHapticsTexture)");
    }

    // A press on it finds it: the clip's event plays the object's own vibration at once.
    const std::size_t beforePress = host.trace().Lines().size();
    const glm::vec2 placedAt = object->RectTransform()->anchoredPosition();
    host.Press(hidden);
    host.Frames(1);
    EXPECT_TRUE(object->Found());
    EXPECT_TRUE(animation->isPlaying());
    host.Release();
    EXPECT_EQ(Calls("createWaveform", beforePress).size(), 1u);
    host.Frames(20);
    EXPECT_GT(icon.localScale.x, 0.5f) << "the reveal shows the icon";

    int frames = 0;
    while (object->Found() && frames < 120) {
        host.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(object->Found()) << "the reveal ends by itself";
    EXPECT_EQ(icon.localScale, glm::vec3(0, 0, 1)) << "hidden again";
    const glm::vec2 placedNow = object->RectTransform()->anchoredPosition();
    EXPECT_NE(placedNow, placedAt);
    const ui::Rect inside = zone->WorldRect();
    EXPECT_TRUE(inside.Contains(object->RectTransform()->WorldRect().min()));
    EXPECT_TRUE(inside.Contains(object->RectTransform()->WorldRect().max() - 0.5f));
    EXPECT_TRUE(Errors().empty()) << Errors()[0].dump();
}

}  // namespace
}  // namespace vornik::showcase
