// What the board's events and the selector make the phone play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/demos/tile_matching/haptics_fixture.h"

namespace vornik::tile_matching::testing {
namespace {

using Names = std::vector<std::string>;

// Checks what reaches the simulated phone, at two levels. The first tests call the vibration
// player directly: a request is dropped while a vibration runs, a play call cuts in. The later
// ones swipe, tap and use powers on a settled board, and the haptics component turns the resulting
// events into vibrations. TakePlayed() empties the list it returns, so a check sees only what was
// played since the last one. Time is counted in frames of 1/60 s.
class PlayerBusyTest : public HapticsFixture {};

TEST_F(PlayerBusyTest, RequestsAreDroppedWhileTheLastVibrationRuns) {
    auto& player = MakePlayer();
    player.RequestPlayVibration(kMedium);
    player.RequestPlayVibration(kSmall);
    EXPECT_TRUE(player.IsBusy());
    Step(6);  // 0.1 s: medium lasts 0.2 s
    player.RequestPlayVibration(kSmall);
    EXPECT_EQ(TakePlayed(), Names{"medium"});
    // 13 frames in all, about 0.217 s, so the 0.2 s vibration has just ended.
    Step(7);
    EXPECT_FALSE(player.IsBusy());
    player.RequestPlayVibration(kSmall);
    EXPECT_EQ(TakePlayed(), Names{"small"});
}

TEST_F(PlayerBusyTest, PlayCutsInAndRestartsTheBusyTime) {
    auto& player = MakePlayer();
    player.PlayVibration(kSmall);
    Step(3);
    player.PlayVibration(kBomb);  // 0.5 s from now, not from the first play
    Step(12);                     // 0.2 s: past the small one's end
    player.RequestPlayVibration(kSelect);
    EXPECT_EQ(TakePlayed(), (Names{"small", "bomb"}));
    // 32 frames since the bomb began, about 0.53 s, which is past its 0.5 s.
    Step(20);
    player.RequestPlayVibration(kSelect);
    EXPECT_EQ(TakePlayed(), Names{"select"});
}

TEST_F(PlayerBusyTest, UnknownIndexOrDisablingEndsTheBusyState) {
    auto& player = MakePlayer();
    player.PlayVibration(kBomb);
    // Index 99 is outside the nine materials. The call plays nothing, yet it still ends the bomb's
    // busy time, so the request below gets through.
    player.PlayVibration(99);
    EXPECT_FALSE(player.IsBusy());
    player.RequestPlayVibration(kSmall);
    EXPECT_EQ(TakePlayed(), (Names{"bomb", "small"}));

    player.PlayVibration(kBomb);
    player.SetEnabled(false);
    EXPECT_FALSE(player.IsBusy());
    player.SetEnabled(true);
    player.RequestPlayVibration(kSmall);
    EXPECT_EQ(TakePlayed(), (Names{"bomb", "small"}));
}

// The haptics on a resting board laid out so one swipe makes a known line.
class BoardHapticsTest : public HapticsFixture {
  protected:
    // Leaves the board at rest and the phone idle with nothing recorded, so a test's counts start
    // from zero. Pass false to leave the haptics without a player.
    void Build(bool withPlayer = true) {
        MakeBoard({.types = 4});
        player = withPlayer ? &MakePlayer() : nullptr;
        haptics = &board->object().AddComponent<TileMatchingHaptics>();
        haptics->buttonToggle = powers;
        haptics->mobileHapticsVibration = player;
        haptics->bombHapticsIndex = kBomb;
        haptics->laserHapticsIndex = kLaser;
        haptics->onSelectHapticsIndex = kSelect;
        haptics->onDeselectHapticsIndex = kDeselect;
        haptics->minMaxCombo = {3, 5};
        haptics->comboIndex = {kSmall, kMedium, kLarge};
        haptics->explosionIndex = {kBoom1, kBoom2};
        ASSERT_TRUE(Settle());
        // 40 frames are about 0.67 s, longer than the longest material, the bomb at 0.5 s.
        Step(40);  // past any vibration of the start
        TakePlayed();
        events.clear();
    }
    // Colours (x + 2y) mod 4 have no line; 'e' is painted on the given tiles only.
    void LayoutWith(const std::vector<TileCoordinate>& painted) {
        std::vector<std::string> picture(8, std::string(8, 'a'));
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                // A step in x shifts the colour by 1 and a step in y by 2, modulo 4, so neighbours
                // always differ. The picture lists the top row first while x counts from the
                // bottom: tile (5, 3) is picture[2][3].
                picture[static_cast<std::size_t>(7 - x)][static_cast<std::size_t>(y)] =
                    static_cast<char>('a' + (x + 2 * y) % 4);
            }
        }
        for (TileCoordinate tile : painted) {
            picture[static_cast<std::size_t>(7 - tile.x)][static_cast<std::size_t>(tile.y)] = 'e';
        }
        Layout(picture);
    }
    // Lets the swap land and judges it; the cascade that follows is left to run.
    void SwipeAndLand(TileCoordinate tile, glm::vec2 drag) {
        Swipe(tile, drag);
        // Stops at the first combo of three to six, or after 60 frames, about a second. It relies
        // on the events being clear: with an earlier combo still recorded it would not step at
        // all.
        for (int frame = 0;
             frame < 60 &&
             Count("combo 3") + Count("combo 4") + Count("combo 5") + Count("combo 6") == 0;
             ++frame) {
            Step();
        }
    }

    ExtendedMobileHapticsHandler* player = nullptr;
    TileMatchingHaptics* haptics = nullptr;
};

struct ComboCase {
    const char* name;
    std::vector<TileCoordinate> painted;  // e above (5, 3) swipes down into (4, 3)
    const char* event;
    Names played;
};

class ComboRangeTest : public BoardHapticsTest, public ::testing::WithParamInterface<ComboCase> {};

// The e swiped from (5, 3) into (4, 3) completes the painted row. The table starts at the range's
// minimum, 3, so a combo of four plays entry 4 - 3 = 1, medium. A combo past the range plays
// nothing but is still counted.
TEST_P(ComboRangeTest, FirstComboAfterASwipePlaysItsSize) {
    Build();
    LayoutWith(GetParam().painted);
    SwipeAndLand({5, 3}, {0, -80});
    EXPECT_EQ(Count(GetParam().event), 1);
    EXPECT_EQ(TakePlayed(), GetParam().played);
    EXPECT_EQ(haptics->CombosAfterPlayer(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ComboRangeTest,
    ::testing::Values(
        ComboCase{"Three", {{5, 3}, {4, 2}, {4, 4}}, "combo 3", {"small"}},
        ComboCase{"Four", {{5, 3}, {4, 1}, {4, 2}, {4, 4}}, "combo 4", {"medium"}},
        ComboCase{"Five", {{5, 3}, {4, 1}, {4, 2}, {4, 4}, {4, 5}}, "combo 5", {"large"}},
        // A cross of two lines of three counts its crossing twice: 6 is past the range.
        ComboCase{"CrossIsSix", {{5, 3}, {4, 2}, {4, 4}, {3, 3}, {2, 3}}, "combo 6", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardHapticsTest, LaterCombosOfTheCascadePlayExplosionsWhenIdle) {
    Build();
    // The cross counts six and so plays nothing, which leaves the phone idle for the explosion.
    // The column at (0..2, 6) is already a line, but it is not judged until its pieces land.
    LayoutWith({{5, 3}, {4, 2}, {4, 4}, {3, 3}, {2, 3}, {0, 6}, {1, 6}, {2, 6}});
    SwipeAndLand({5, 3}, {0, -80});
    ASSERT_EQ(haptics->CombosAfterPlayer(), 1);
    // A line dropped in from above lands without a swipe: a cascade combo.
    for (int x = 0; x < 3; ++x) {
        auto& rect = *board->PieceAt({x, 6})->RectTransform();
        rect.SetAnchoredPosition(rect.anchoredPosition() + glm::vec2(0, 50));
    }
    for (int frame = 0; frame < 60 && haptics->CombosAfterPlayer() < 2; ++frame) {
        Step();
    }
    ASSERT_GE(haptics->CombosAfterPlayer(), 2);
    const Names played = TakePlayed();
    // Either entry of the explosion list will do, but only one may play.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == "boom1" || played[0] == "boom2") << played[0];

    // A new swipe starts the count again.
    board->OnUserSwiping(board->PieceAt({7, 0}), {0, 80});
    EXPECT_EQ(haptics->CombosAfterPlayer(), 0);
}

TEST_F(BoardHapticsTest, ExplosionsAreDroppedWhileTheComboStillRuns) {
    Build();
    LayoutWith({{5, 3}, {4, 1}, {4, 2}, {4, 4}, {4, 5}, {0, 6}, {1, 6}, {2, 6}});
    SwipeAndLand({5, 3}, {0, -80});  // large: 0.3 s
    ASSERT_EQ(TakePlayed(), Names{"large"});
    for (int x = 0; x < 3; ++x) {
        auto& rect = *board->PieceAt({x, 6})->RectTransform();
        // Lifted by 10 here, not 50, so the line lands within 5 frames, about 0.08 s, well inside
        // the 0.3 s of large.
        rect.SetAnchoredPosition(rect.anchoredPosition() + glm::vec2(0, 10));
    }
    for (int frame = 0; frame < 5 && haptics->CombosAfterPlayer() < 2; ++frame) {
        Step();
    }
    // The combo is counted even though its explosion is dropped.
    ASSERT_GE(haptics->CombosAfterPlayer(), 2);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(BoardHapticsTest, PowersPlayAtOnceEvenDuringAComboVibration) {
    Build();
    LayoutWith({{5, 3}, {4, 1}, {4, 2}, {4, 4}, {4, 5}});
    SwipeAndLand({5, 3}, {0, -80});
    ASSERT_TRUE(player->IsBusy());
    powers->SetSelection(powerButtons[0]);
    Step();
    // With a power selected, a swipe call with no drag uses that power on the piece.
    board->OnUserSwiping(board->PieceAt({7, 7}), {0, 0});
    powers->SetSelection(powerButtons[2]);
    Step();
    board->OnUserSwiping(board->PieceAt({7, 0}), {0, 0});
    // The selections' ticks are dropped: the combo, then the bomb, run.
    EXPECT_EQ(TakePlayed(), (Names{"large", "bomb", "laser"}));
    // The deselection after the laser is dropped too: the laser is still running.
    Step(2);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(BoardHapticsTest, SelectorChangesAreFeltWhenIdle) {
    Build();
    const auto click = [&](int button) {
        Tap(CenterOf(
            *powerButtons[static_cast<std::size_t>(button)]->GetComponent<ui::RectTransform>()));
        Step(10);  // past the tick
    };
    click(0);
    EXPECT_EQ(powers->Selection(), powerButtons[0]);
    // Moving from one button to another gives a single select, with no deselect for the button
    // left behind.
    click(1);  // straight to another button: a select
    click(1);  // deselect
    EXPECT_EQ(powers->Selection(), nullptr);
    EXPECT_EQ(TakePlayed(), (Names{"select", "select", "deselect"}));
    // Two changes within one tick's length: the second is dropped.
    Tap(CenterOf(*powerButtons[0]->GetComponent<ui::RectTransform>()));
    Tap(CenterOf(*powerButtons[0]->GetComponent<ui::RectTransform>()));
    EXPECT_EQ(TakePlayed(), Names{"select"});
}

TEST_F(BoardHapticsTest, WithoutAPlayerNothingPlaysAndCombosAreNotCounted) {
    Build(false);
    LayoutWith({{5, 3}, {4, 2}, {4, 4}});
    SwipeAndLand({5, 3}, {0, -80});
    EXPECT_EQ(Count("combo 3"), 1);
    // The board did report its combo, so the zero comes from the haptics, which skip the count
    // when they have no player.
    EXPECT_EQ(haptics->CombosAfterPlayer(), 0);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(BoardHapticsTest, MissingSelectorIsReportedAtCreation) {
    // Build() is not used here, as it would assign the selector. The warning must appear as the
    // component is added, before any frame runs.
    MakeBoard();
    auto& bare = board->object().AddComponent<TileMatchingHaptics>();
    EXPECT_TRUE(capture.Contains(log::Level::Warning,
                                 std::string(TileMatchingHaptics::WARNING_NoButtonToggle)));
    Step(3);
    EXPECT_EQ(bare.CombosAfterPlayer(), 0);
}

struct ValidateCase {
    glm::ivec2 range;
    std::vector<int> before;
    glm::ivec2 rangeAfter;
    std::vector<int> after;
};

// A table of the right length, maximum - minimum + 1, is kept as it is; any other is replaced by
// zeros, so {7} for (3, 5) becomes {0, 0, 0} and the 7 is lost. The last case spans every 32-bit
// int, a length that does not fit in an int: the range stays and the table is emptied.
TEST(TileMatchingHapticsValidate, KeepsTheComboTableTheLengthOfTheRange) {
    for (const ValidateCase& c : {
             ValidateCase{{3, 5}, {7, 8, 9}, {3, 5}, {7, 8, 9}},
             ValidateCase{{3, 5}, {7}, {3, 5}, {0, 0, 0}},
             ValidateCase{{6, 4}, {7, 8, 9}, {4, 4}, {0}},
             ValidateCase{{0, 2}, {}, {0, 2}, {0, 0, 0}},
             ValidateCase{{-2147483647 - 1, 2147483647}, {1}, {-2147483647 - 1, 2147483647}, {}},
         }) {
        log::Capture capture;
        engine::Engine engine;
        auto& haptics = engine.CreateObject("Haptics").AddComponent<TileMatchingHaptics>();
        haptics.minMaxCombo = c.range;
        haptics.comboIndex = c.before;
        // Called directly, so the rule is checked without loading a scene.
        haptics.OnValidate();
        EXPECT_EQ(haptics.minMaxCombo, c.rangeAfter);
        EXPECT_EQ(haptics.comboIndex, c.after);
    }
}

}  // namespace
}  // namespace vornik::tile_matching::testing
