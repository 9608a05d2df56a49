// Pieces (press tint, swipe report) and the power selector, through the event system.

#include <gtest/gtest.h>

#include <optional>

#include "demos/tile_matching/color_equality.h"
#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "platform/ui/button.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::tile_matching::testing {
namespace {

// Drives a piece and the power selector with simulated taps, drags and frame steps, then compares
// colours, swipe reports and the selection with expected values. Each fixture builds its widgets
// in the scene of UiFixture and keeps raw pointers to their components for the test bodies. Input
// goes in through screen positions taken from the widgets' rectangles, and Step lets time pass for
// the fades and the per-frame checks. Both fixtures compare colours here through SameColor, since
// the fade results are computed floats, and a mismatch prints the four channels found.
void ExpectColor(const ui::Color& actual, const ui::Color& expected) {
    EXPECT_TRUE(SameColor(actual, expected))
        << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
}

class PieceTest : public vornik::testing::UiFixture {
  protected:
    PieceTest() {
        rect = &AddImageRect("Piece", {100, 100});
        piece = &rect->object().AddComponent<Piece>();
        // The handler runs for every swipe report of this piece, so reports keeps them in order
        // and a test can check their number as well as their values.
        piece->OnSwiping().Subscribe([this](Piece* from, glm::vec2 drag) {
            EXPECT_EQ(from, piece);
            reports.push_back(drag);
        });
    }
    ui::Image& image() { return *piece->Image(); }

    ui::RectTransform* rect = nullptr;
    Piece* piece = nullptr;
    std::vector<glm::vec2> reports;
};

TEST_F(PieceTest, ReportsTheDragFromPressToReleaseWhereverItEnds) {
    const glm::vec2 centre = CenterOf(*rect);
    // A tap reports too, with a drag of zero. The list therefore has two entries, and the second
    // is measured from its own press.
    Tap(centre);
    Press(centre);
    Move(centre + glm::vec2(300, -40));  // far off the piece
    Release();
    EXPECT_EQ(reports, (std::vector<glm::vec2>{{0, 0}, {300, -40}}));
}

TEST_F(PieceTest, PressedColourIsLighterWithTwiceTheAlpha) {
    piece->SetBaseColor({0.5f, 0.5f, 0.5f, 1.0f});
    ExpectColor(image().color, {0.5f, 0.5f, 0.5f, 1.0f});
    // With the tint the piece starts with, 0.5 becomes 0.7 in red, green and blue. Alpha is
    // doubled instead, and 2.0 shows that it is not clamped to 1.
    ExpectColor(piece->TintColor(), {0.7f, 0.7f, 0.7f, 2.0f});
    // The tint is added to each colour channel, not multiplied: 0.2 - 0.5 = -0.3. Results below
    // zero are kept as well.
    piece->piecesColorTint = -0.5f;
    piece->SetBaseColor({0.2f, 0.4f, 0.6f, 0.5f});
    ExpectColor(piece->TintColor(), {-0.3f, -0.1f, 0.1f, 1.0f});
}

TEST_F(PieceTest, FadesTowardsThePressedColourAndBackFromWhereItIs) {
    piece->tintTransitionTime = 0.1f;
    piece->SetBaseColor({0.5f, 0.5f, 0.5f, 1.0f});
    const glm::vec2 centre = CenterOf(*rect);
    Press(centre);  // the fade's first pass is at factor 0
    ExpectColor(image().color, {0.5f, 0.5f, 0.5f, 1.0f});
    Step(3);  // 0.05 s: half way
    ExpectColor(image().color, {0.6f, 0.6f, 0.6f, 1.5f});
    Release();  // back towards the base from 0.6.. at factor 0
    ExpectColor(image().color, {0.6f, 0.6f, 0.6f, 1.5f});
    Step(3);
    // The release began a new fade of the full 0.1 s from 0.6 to 0.5, so half of it gives 0.55,
    // and alpha goes from 1.5 towards 1.0 and reaches 1.25.
    ExpectColor(image().color, {0.55f, 0.55f, 0.55f, 1.25f});
    Press(centre);  // restarts towards the pressed colour from the colour reached
    ExpectColor(image().color, {0.55f, 0.55f, 0.55f, 1.25f});
    // Twenty steps are about 0.33 s, well past the 0.1 s fade, so this also checks that the colour
    // stops at its target.
    Step(20);
    ExpectColor(image().color, piece->TintColor());
}

TEST_F(PieceTest, ZeroLengthFadeJumpsToItsTarget) {
    piece->tintTransitionTime = 0.0f;
    piece->SetBaseColor({0.5f, 0.5f, 0.5f, 1.0f});
    // No Step follows, so the target must be reached by the time Press returns.
    Press(CenterOf(*rect));
    ExpectColor(image().color, piece->TintColor());
}

class SelectorTest : public vornik::testing::UiFixture {
  protected:
    // Accepts a count from 0 to 3, because each button takes its colour from the three entries of
    // idle.
    void MakeGroup(int count) {
        auto& group = AddRect("Group", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100});
        for (int i = 0; i < count; ++i) {
            auto& rect =
                AddImageRect("Button" + std::to_string(i), {180, 100},
                             {-200.0f + 200.0f * static_cast<float>(i), 0.0f}, &group.object());
            rect.object().GetComponent<ui::Image>()->color = idle[static_cast<std::size_t>(i)];
            buttons.push_back(&rect.object().AddComponent<ui::Button>());
        }
        // Added last, once the buttons are children of the group and have their idle colours, as
        // the tests expect the handler to find both without further calls.
        selector = &group.object().AddComponent<RadioButtonsHandler>();
    }
    void Click(int i) {
        Tap(CenterOf(*buttons[static_cast<std::size_t>(i)]->GetComponent<ui::RectTransform>()));
    }
    ui::Color ColorOf(int i) {
        return buttons[static_cast<std::size_t>(i)]->GetComponent<ui::Image>()->color;
    }

    const std::array<ui::Color, 3> idle = {ui::Color{0.1f, 0.2f, 0.3f, 1.0f},
                                           ui::Color{0.4f, 0.5f, 0.6f, 1.0f},
                                           ui::Color{0.7f, 0.8f, 0.9f, 1.0f}};
    const ui::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    std::vector<ui::Button*> buttons;
    RadioButtonsHandler* selector = nullptr;
};

TEST_F(SelectorTest, ClicksSelectOneButtonAtATime) {
    MakeGroup(3);
    ASSERT_EQ(selector->buttons.size(), 3u);
    Click(0);
    EXPECT_EQ(selector->Selection(), buttons[0]);
    ExpectColor(ColorOf(0), green);
    Click(1);
    EXPECT_EQ(selector->Selection(), buttons[1]);
    ExpectColor(ColorOf(0), idle[0]);
    ExpectColor(ColorOf(1), green);
    // A click on the button already selected clears the selection and gives back its idle colour.
    Click(1);
    EXPECT_EQ(selector->Selection(), nullptr);
    ExpectColor(ColorOf(1), idle[1]);
}

TEST_F(SelectorTest, ASelectedButtonThatStopsBeingInteractableIsDroppedNextFrame) {
    MakeGroup(2);
    Click(1);
    buttons[1]->SetInteractable(false);
    // SetInteractable alone does not touch the selection; the selector notices on the following
    // frame.
    EXPECT_EQ(selector->Selection(), buttons[1]);
    Step();
    EXPECT_EQ(selector->Selection(), nullptr);
    ExpectColor(ColorOf(1), idle[1]);
    Click(1);  // a used button does not click
    EXPECT_EQ(selector->Selection(), nullptr);
}

TEST_F(SelectorTest, WithoutButtonsItWarnsAndStaysEmpty) {
    MakeGroup(0);
    EXPECT_TRUE(
        capture.Contains(log::Level::Warning, std::string(RadioButtonsHandler::WARNING_NOBUTTONS)));
    selector->SetSelection(nullptr);
    Step();
    EXPECT_EQ(selector->Selection(), nullptr);
}

}  // namespace
}  // namespace vornik::tile_matching::testing
