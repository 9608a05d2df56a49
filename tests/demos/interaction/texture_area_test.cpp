#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "demos/interaction/texture_area.h"
#include "playback/mobile_haptics_texture.h"
#include "tests/demos/interaction/haptics_page_fixture.h"

namespace vornik::demos::testing {
namespace {

// Counts the sampling steps of the refresh routine.
class CountingArea : public TextureArea {
  public:
    int steps = 0;

  protected:
    void ComputeHaptics() override {
        ++steps;
        TextureArea::ComputeHaptics();
    }
};

// A 400 × 200 area in the middle of the screen, centre pivot, playing StripedTexture(): a
// finger at width fraction f is over stripe floor(10 f).
class TextureAreaTest : public HapticsPageTest {
  protected:
    CountingArea& AddArea() {
        areaRect = &AddImageRect("Area", {400, 200});
        CountingArea& made = areaRect->object().AddComponent<CountingArea>();
        made.SetHandler(&player);
        return made;
    }
    // The screen point at local (x, y) of the area: its centre is the origin.
    glm::vec2 At(float x, float y = 0) const {
        return areaRect->WorldRect().center() + glm::vec2(x, y);
    }
    // The screen point at this fraction of the width, on the middle line.
    glm::vec2 AtWidth(float fraction) const { return At(fraction * 400.0f - 200.0f); }

    playback::MobileHapticsTexture& player =
        AddPlayer<playback::MobileHapticsTexture>({Material("wood", StripedTexture())});
    ui::RectTransform* areaRect = nullptr;
};

TEST(TextureAreaStroke, FractionOfTheAxisTheStepMostlyTravels) {
    const ui::Rect rect{-200, -100, 400, 200};  // centre pivot
    struct Case {
        const char* what;
        glm::vec2 from, to;
        std::optional<float> position01;
    };
    const Case cases[] = {
        {"horizontal, from the left edge", {-200, 0}, {-100, 10}, 0.25f},
        {"horizontal backwards", {100, 0}, {-100, 0}, 0.25f},
        {"vertical: height fraction from the bottom", {0, -100}, {10, 50}, 0.75f},
        {"a tie counts as horizontal", {0, 0}, {20, 20}, 0.55f},
        {"a tie backwards too", {0, 0}, {-20, -20}, 0.45f},
        {"left and bottom edges are inside", {0, 0}, {-200, -100}, 0.0f},
        {"right edge is outside", {0, 0}, {200, 0}, std::nullopt},
        {"top edge is outside", {0, 0}, {0, 100}, std::nullopt},
        {"no travel", {30, 40}, {30, 40}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> got = TextureArea::StrokePosition01(rect, c.from, c.to);
        ASSERT_EQ(got.has_value(), c.position01.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.position01);
        }
    }
}

TEST_F(TextureAreaTest, SlidingAcrossRisesAndSlidingBackFalls) {
    AddArea();
    Press(AtWidth(0.05f));
    for (float f = 0.15f; f < 1.0f; f += 0.1f) {
        Move(AtWidth(f));
    }
    EXPECT_EQ(TakeWaves(),
              (std::vector<std::string>{"stripe 2", "stripe 4", "stripe 6", "stripe 8"}));
    for (float f = 0.85f; f > 0.0f; f -= 0.1f) {
        Move(AtWidth(f));
    }
    EXPECT_EQ(TakeWaves(), (std::vector<std::string>{"stripe 8", "stripe 6", "stripe 4", "stripe 2",
                                                     "stripe 0"}));
    Release();
    EXPECT_TRUE(TakePlayed().empty()) << "a release cancels nothing";
}

TEST_F(TextureAreaTest, AFingerAtRestPlaysNothing) {
    CountingArea& area = AddArea();
    Press(AtWidth(0.25f));  // over a felt stripe
    Step(30);
    EXPECT_GT(area.steps, 25);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(TextureAreaTest, BackInsideTravelIsMeasuredFromTheLastPositionInside) {
    AddArea();
    Press(At(-180));  // width fraction 0.05
    Move(At(-140));   // 0.15, a silent stripe
    // Below the area: were it sampled, its height fraction |-190 + 100| / 200 = 0.45 would play.
    Move(At(-140, -190));
    Step(3);
    EXPECT_TRUE(TakePlayed().empty());
    // From (-140, 0) the step is mostly horizontal: width fraction 0.45, stripe 4. Measured from
    // the point outside it would be vertical: height fraction 0.95, silent.
    Move(At(-20, 90));
    EXPECT_EQ(TakeWaves(), std::vector<std::string>{"stripe 4"});
}

TEST_F(TextureAreaTest, ASecondFingerStartsNothingAndTheFirstReleaseStopsSampling) {
    CountingArea& area = AddArea();
    Press(AtWidth(0.05f), 0);
    Press(AtWidth(0.5f), 1);
    const int before = area.steps;
    Step(10);
    EXPECT_EQ(area.steps - before, 10) << "one routine, one step a frame";
    Release(1);
    EXPECT_FALSE(area.IsHeld());
    const int afterRelease = area.steps;
    Move(AtWidth(0.25f), 0);
    Step(10);
    EXPECT_EQ(area.steps, afterRelease);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(TextureAreaTest, DisablingWhilePressedStopsAndAFreshPressStartsOver) {
    CountingArea& area = AddArea();
    Press(AtWidth(0.05f));
    area.SetEnabled(false);
    EXPECT_FALSE(area.IsHeld());
    const int stopped = area.steps;
    Step(5);
    EXPECT_EQ(area.steps, stopped);
    Release();
    area.SetEnabled(true);

    Press(AtWidth(0.45f));  // over stripe 4: measured from the first press it would play
    Step(3);
    EXPECT_TRUE(TakePlayed().empty());
    Move(AtWidth(0.65f));
    EXPECT_EQ(TakeWaves(), std::vector<std::string>{"stripe 6"});
}

TEST_F(TextureAreaTest, RefreshTimeSetsTheSamplingPeriod) {
    CountingArea& area = AddArea();
    area.SetRefreshTime(0.035f);
    engine.input().PressTouch(0, AtWidth(0.05f));
    engine.Tick(0.01f);
    ASSERT_EQ(area.steps, 1) << "the first step runs inside the press";
    for (int frame = 0; frame < 40; ++frame) {
        engine.Tick(0.01f);
    }
    EXPECT_EQ(area.steps, 1 + 10) << "one step every fourth frame of 10 ms";

    area.SetRefreshTime(0.0f);
    for (int frame = 0; frame < 4; ++frame) {
        engine.Tick(0.01f);  // the wait under way still ends on its own schedule
    }
    const int before = area.steps;
    for (int frame = 0; frame < 10; ++frame) {
        engine.Tick(0.01f);
    }
    EXPECT_EQ(area.steps - before, 10);

    // Pressed afresh with no period: the press frame samples once, not a second time when the
    // zero wait ends in that same frame.
    engine.input().ReleaseTouch(0);
    engine.Tick(0.01f);
    const int released = area.steps;
    engine.input().PressTouch(0, AtWidth(0.05f));
    engine.Tick(0.01f);
    EXPECT_EQ(area.steps - released, 1) << "once in the press frame";
    engine.Tick(0.01f);
    EXPECT_EQ(area.steps - released, 2);
}

TEST_F(TextureAreaTest, WithoutPlayerAPressSamplesNothing) {
    CountingArea& area = AddArea();
    area.SetHandler(nullptr);
    EXPECT_EQ(area.HapticsMaterial(), nullptr);
    Press(AtWidth(0.05f));
    Move(AtWidth(0.25f));
    EXPECT_TRUE(area.IsHeld());
    EXPECT_EQ(area.steps, 0);
    Release();
    EXPECT_FALSE(area.IsHeld());
}

TEST_F(TextureAreaTest, APlayerDestroyedWhileHeldEndsThePlaying) {
    CountingArea& area = AddArea();
    Press(AtWidth(0.05f));
    engine.Destroy(&player.object());
    Step();
    Move(AtWidth(0.25f));
    EXPECT_TRUE(TakePlayed().empty());
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
    EXPECT_GT(area.steps, 1);
}

TEST_F(TextureAreaTest, NamesTheMaterialOfItsIndex) {
    CountingArea& area = AddArea();
    ASSERT_NE(area.HapticsMaterial(), nullptr);
    EXPECT_EQ(area.HapticsMaterial()->name, "wood");
    area.SetMaterialIndex(3);
    EXPECT_EQ(area.HapticsMaterial(), nullptr);
}

}  // namespace
}  // namespace vornik::demos::testing
