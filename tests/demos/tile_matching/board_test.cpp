// The board through its frames: filling, compaction, swaps, combos, powers, input blocking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/tile_matching/color_equality.h"
#include "tests/demos/tile_matching/board_fixture.h"

namespace vornik::tile_matching::testing {
namespace {

using Events = std::vector<std::string>;

// A picture (rows from the top) with no line of three: colour (x + 2y) mod 4 alternates along a
// row and cycles up a column.
std::vector<std::string> BasePicture(int rows = 8, int columns = 8) {
    std::vector<std::string> picture(static_cast<std::size_t>(rows), std::string(columns, 'a'));
    for (int x = 0; x < rows; ++x) {
        for (int y = 0; y < columns; ++y) {
            picture[static_cast<std::size_t>(rows - 1 - x)][static_cast<std::size_t>(y)] =
                static_cast<char>('a' + (x + 2 * y) % 4);
        }
    }
    return picture;
}
void Paint(std::vector<std::string>& picture, TileCoordinate tile, char letter) {
    picture[picture.size() - 1 - static_cast<std::size_t>(tile.x)]
           [static_cast<std::size_t>(tile.y)] = letter;
}

// The events from the first one up to and including the first combo.
Events UpToFirstCombo(const Events& events) {
    Events prefix;
    for (const std::string& event : events) {
        prefix.push_back(event);
        if (event.rfind("combo", 0) == 0) {
            break;
        }
    }
    return prefix;
}

class BoardTest : public BoardFixture {
  protected:
    // A resting 8 × 8 board laid out as given, with the events so far forgotten.
    void RestingBoard(const std::vector<std::string>& picture, BoardOptions options = {}) {
        options.types = 4;
        MakeBoard(options);
        ASSERT_TRUE(Settle());
        Layout(picture);
        events.clear();
    }
    // Any line of three equal colours among the board's records (not counting the colour match
    // avoidance falls back on).
    bool HasReadyLine() const {
        const auto colourAt = [&](TileCoordinate tile) {
            return board->PieceAt(tile)->BaseColor();
        };
        for (int x = 0; x < board->Rows(); ++x) {
            for (int y = 0; y < board->Columns(); ++y) {
                const ui::Color c = colourAt({x, y});
                if (SameColor(c, board->DEBUG_MatchingFailedColor)) {
                    continue;
                }
                if (y + 2 < board->Columns() && SameColor(c, colourAt({x, y + 1})) &&
                    SameColor(c, colourAt({x, y + 2}))) {
                    return true;
                }
                if (x + 2 < board->Rows() && SameColor(c, colourAt({x + 1, y})) &&
                    SameColor(c, colourAt({x + 2, y}))) {
                    return true;
                }
            }
        }
        return false;
    }
};

struct FillCase {
    int size;
    int types;
    std::uint64_t seed;
};

class FillTest : public BoardTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, StartsFullWithoutReadyLines) {
    BoardOptions options;
    options.rows = options.columns = GetParam().size;
    options.types = GetParam().types;
    options.seed = GetParam().seed;
    MakeBoard(options);
    Step();  // start-up fills the board
    for (int x = 0; x < board->Rows(); ++x) {
        for (int y = 0; y < board->Columns(); ++y) {
            ASSERT_NE(board->PieceAt({x, y}), nullptr);
        }
    }
    EXPECT_FALSE(HasReadyLine());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("combo 3"), 0);
    EXPECT_EQ(events, Events{"initialized"});
}

INSTANTIATE_TEST_SUITE_P(Seeds, FillTest,
                         ::testing::Values(FillCase{8, 4, 1}, FillCase{8, 4, 2}, FillCase{8, 3, 3},
                                           FillCase{3, 2, 4}, FillCase{3, 2, 5},
                                           FillCase{5, 2, 6}));

TEST_F(BoardTest, CompactionKeepsOrderAndRefillsOnlyTheTopGaps) {
    RestingBoard(BasePicture());
    std::vector<Piece*> column;
    for (int x = 0; x < 8; ++x) {
        column.push_back(board->PieceAt({x, 2}));
    }
    Piece* neighbour = board->PieceAt({0, 3});
    board->DestroyPiece({0, 2});
    board->DestroyPiece({1, 2});
    board->DestroyPiece({4, 2});
    EXPECT_EQ(Count("destroy"), 3);
    Step();
    // Survivors keep their order, each one dropping by the gaps below it.
    const std::vector<Piece*> expected = {column[2], column[3], column[5], column[6], column[7]};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(board->PieceAt({x, 2}), expected[static_cast<std::size_t>(x)]) << "row " << x;
    }
    // Three new pieces, entering from above the board in their final order.
    for (int x = 5; x < 8; ++x) {
        Piece* made = board->PieceAt({x, 2});
        ASSERT_NE(made, nullptr);
        for (Piece* old : column) {
            EXPECT_NE(made, old);
        }
        const float start = board->GetPositionFromTile({8 + 1 + (x - 5), 2}).y;
        EXPECT_FLOAT_EQ(made->RectTransform()->anchoredPosition().y,
                        start - board->moveSpeed * engine.time().deltaTime());
    }
    EXPECT_EQ(board->PieceAt({0, 3}), neighbour);
}

TEST_F(BoardTest, GeometryFollowsTheMapAndTheConvention) {
    MakeBoard({.rows = 4, .columns = 2});
    map->SetSizeDelta({100, 200});
    board->margin = 2.0f;
    Step();
    EXPECT_FLOAT_EQ(board->TileSize(), 47.0f);  // min((200 - 10) / 4, (100 - 6) / 2)
    EXPECT_EQ(board->PieceAt({0, 0})->RectTransform()->sizeDelta(), glm::vec2(47.0f, 47.0f));
    // x is the row from the bottom, y the column from the left.
    EXPECT_EQ(board->GetPositionFromTile({0, 0}), glm::vec2(-23.5f, -70.5f));
    EXPECT_EQ(board->GetPositionFromTile({3, 1}), glm::vec2(23.5f, 70.5f));
    EXPECT_TRUE(board->IsCoordValid({3, 1}));
    EXPECT_FALSE(board->IsCoordValid({1, 3}));
    EXPECT_FALSE(board->IsCoordValid({-1, 0}));
}

TEST_F(BoardTest, CrossingLandingCountsSixAndDestroysFive) {
    // Lines through (4, 3): a row (4, 2..4) and a column stem (2..3, 3); colour e appears nowhere
    // else. The e above at (5, 3) swipes down into the crossing.
    auto picture = BasePicture();
    for (TileCoordinate tile : {TileCoordinate{4, 2}, {4, 4}, {3, 3}, {2, 3}, {5, 3}}) {
        Paint(picture, tile, 'e');
    }
    RestingBoard(picture);
    Swipe({5, 3}, {0, -80});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UpToFirstCombo(events), (Events{"played", "success", "destroy", "destroy", "destroy",
                                              "destroy", "destroy", "combo 6"}));
}

TEST_F(BoardTest, StemEndLandingDestroysOnlyTheStemLine) {
    // The row (4, 2..4) of e is already there; an e below swipes up into (2, 3), the stem's end.
    auto picture = BasePicture();
    for (TileCoordinate tile : {TileCoordinate{4, 2}, {4, 3}, {4, 4}, {3, 3}, {1, 3}}) {
        Paint(picture, tile, 'e');
    }
    RestingBoard(picture);
    Piece* left = board->PieceAt({4, 2});
    Piece* right = board->PieceAt({4, 4});
    Swipe({1, 3}, {0, 80});
    ASSERT_TRUE(Settle());
    // Row 1 is visited first and matches through the tile it left; row 2 matches again through
    // its own tile, since the tile it left still holds a piece: two successes, one combo.
    EXPECT_EQ(UpToFirstCombo(events),
              (Events{"played", "success", "success", "destroy", "destroy", "destroy", "combo 3"}));
    EXPECT_EQ(board->PieceAt({4, 2}), left);
    EXPECT_EQ(board->PieceAt({4, 4}), right);
}

TEST_F(BoardTest, TravellingPiecesEndARunButNotAtTheCentre) {
    auto picture = BasePicture();
    for (int x = 0; x < 3; ++x) {
        Paint(picture, {x, 3}, 'e');
    }
    RestingBoard(picture);
    board->moveSpeed = 1.0f;
    auto& rect = *board->PieceAt({1, 3})->RectTransform();
    rect.SetAnchoredPosition(rect.anchoredPosition() + glm::vec2(30, 0));
    Step();
    ASSERT_TRUE(board->InfoAt({1, 3})->WasMoving);
    std::vector<TileCoordinate> found;
    EXPECT_FALSE(board->CheckMatch({0, 3}, found));
    EXPECT_FALSE(board->CheckMatch({2, 3}, found));
    EXPECT_TRUE(board->CheckMatch({1, 3}, found));
    EXPECT_EQ(found, (std::vector<TileCoordinate>{{0, 3}, {1, 3}, {2, 3}}));
}

TEST_F(BoardTest, SimultaneousLandingsAreJudgedOnceByTheLastVisited) {
    auto picture = BasePicture();
    for (int x = 0; x < 3; ++x) {
        Paint(picture, {x, 3}, 'e');
    }
    RestingBoard(picture);
    for (int x = 0; x < 3; ++x) {
        auto& rect = *board->PieceAt({x, 3})->RectTransform();
        rect.SetAnchoredPosition(rect.anchoredPosition() + glm::vec2(0, 50));
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UpToFirstCombo(events), (Events{"destroy", "destroy", "destroy", "combo 3"}));
    EXPECT_EQ(Count("combo 3"), 1);
}

TEST_F(BoardTest, FailedSwapReturnsAtMoveSpeedWithOneFailEvent) {
    RestingBoard(BasePicture());
    board->moveSpeed = 300.0f;
    Piece* a = board->PieceAt({3, 3});
    Piece* b = board->PieceAt({3, 4});
    const glm::vec2 home3 = board->GetPositionFromTile({3, 3});
    const glm::vec2 home4 = board->GetPositionFromTile({3, 4});
    Swipe({3, 3}, {80, 0});
    ASSERT_EQ(events, Events{"played"});
    EXPECT_EQ(board->PieceAt({3, 4}), a);
    for (int frame = 0; frame < 100 && Count("fail") == 0; ++frame) {
        Step();
    }
    ASSERT_EQ(Count("fail"), 1);
    const float stride = 300.0f * engine.time().deltaTime();
    // Switched back at once; the tile visited second starts home in the same frame.
    EXPECT_EQ(board->PieceAt({3, 3}), a);
    EXPECT_EQ(board->PieceAt({3, 4}), b);
    EXPECT_EQ(a->RectTransform()->anchoredPosition(), home4);
    EXPECT_FLOAT_EQ(b->RectTransform()->anchoredPosition().x, home3.x + stride);
    Step();
    EXPECT_FLOAT_EQ(a->RectTransform()->anchoredPosition().x, home4.x - stride);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (Events{"played", "fail"}));
    EXPECT_EQ(a->RectTransform()->anchoredPosition(), home3);
    EXPECT_EQ(b->RectTransform()->anchoredPosition(), home4);
}

struct SwipeCase {
    const char* name;
    glm::vec2 drag;          // screen pixels
    float scale;             // canvas scale factor
    bool armed;              // the bomb is selected
    const char* expected;    // the first event, or "" for none
    TileCoordinate partner;  // where the swiped piece is afterwards; x < 0: destroyed
};

class SwipeTest : public BoardTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, TapThresholdAndDirections) {
    const SwipeCase& c = GetParam();
    RestingBoard(BasePicture());
    canvas->SetScaleFactor(c.scale);
    if (c.armed) {
        powers->SetSelection(powerButtons[0]);
    }
    Piece* piece = board->PieceAt({4, 4});
    board->OnUserSwiping(piece, c.drag);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(events.empty());
    } else {
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.expected);
    }
    if (c.partner.x < 0) {
        EXPECT_EQ(board->PieceAt({4, 4}), nullptr);  // the bomb took it
    } else {
        EXPECT_EQ(board->PieceAt(c.partner), piece);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeTest,
    ::testing::Values(
        // A tap is shorter than half a tile on screen; exactly half is a swipe.
        SwipeCase{"JustShortIsATap", {0, 49.9f}, 1, true, "power Bomb", {-1, -1}},
        SwipeCase{"HalfATileIsASwipe", {0, 50}, 1, true, "played", {5, 4}},
        SwipeCase{"ScaledCanvasDoublesTheThreshold", {0, 99}, 2, true, "power Bomb", {-1, -1}},
        SwipeCase{"ScaledSwipe", {0, 100}, 2, true, "played", {5, 4}},
        SwipeCase{"UnarmedTapDoesNothing", {10, 0}, 1, false, "", {4, 4}},
        SwipeCase{"Up", {0, 80}, 1, false, "played", {5, 4}},
        SwipeCase{"Down", {0, -80}, 1, false, "played", {3, 4}},
        SwipeCase{"Left", {-80, 0}, 1, false, "played", {4, 3}},
        SwipeCase{"RightWithinTolerance", {80, 40}, 1, false, "played", {4, 5}},
        SwipeCase{"Diagonal", {80, 80}, 1, false, "", {4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, SwipeOffTheEdgeRaisesPlayedAndMovesNothing) {
    RestingBoard(BasePicture());
    Piece* corner = board->PieceAt({7, 0});
    board->OnUserSwiping(corner, {0, 80});
    board->OnUserSwiping(corner, {-80, 0});
    Step();
    EXPECT_EQ(events, (Events{"played", "played"}));
    EXPECT_EQ(board->PieceAt({7, 0}), corner);
    EXPECT_FALSE(board->PiecesMoving());
}

struct PowerCase {
    int button;  // Bomb, HorizontalLaser, VerticalLaser
    TileCoordinate tile;
    std::vector<TileCoordinate> cleared;
    // A board that is not square shows a laser's bound: a column is `rows` long, a row `columns`.
    int rows = 8;
    int columns = 8;
};

class PowerTest : public BoardTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerTest, ClearsItsAreaOnceAndRetiresTheButton) {
    const PowerCase& c = GetParam();
    RestingBoard(BasePicture(c.rows, c.columns), {.rows = c.rows, .columns = c.columns});
    ui::Button* button = powerButtons[static_cast<std::size_t>(c.button)];
    powers->SetSelection(button);
    board->OnUserSwiping(board->PieceAt(c.tile), {0, 0});
    Events expected(c.cleared.size(), "destroy");
    expected.push_back("power " + button->object().name);
    EXPECT_EQ(events, expected);
    for (TileCoordinate tile : c.cleared) {
        EXPECT_EQ(board->PieceAt(tile), nullptr) << tile.x << ", " << tile.y;
    }
    EXPECT_FALSE(button->interactable());
    Step();
    EXPECT_EQ(powers->Selection(), nullptr);
    // Used once: a second tap with nothing selected does nothing.
    events.clear();
    ASSERT_TRUE(Settle());
    board->OnUserSwiping(board->PieceAt(c.tile), {0, 0});
    EXPECT_EQ(Count("power " + button->object().name), 0);
}

std::vector<TileCoordinate> Column(int y, int rows = 8) {
    std::vector<TileCoordinate> tiles;
    for (int x = 0; x < rows; ++x) {
        tiles.push_back({x, y});
    }
    return tiles;
}
std::vector<TileCoordinate> Row(int x, int columns = 8) {
    std::vector<TileCoordinate> tiles;
    for (int y = 0; y < columns; ++y) {
        tiles.push_back({x, y});
    }
    return tiles;
}

INSTANTIATE_TEST_SUITE_P(
    Areas, PowerTest,
    ::testing::Values(PowerCase{0, {0, 0}, {{0, 0}, {1, 0}, {0, 1}}},
                      PowerCase{0, {7, 7}, {{7, 7}, {6, 7}, {7, 6}}},
                      PowerCase{0, {4, 4}, {{4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}}},
                      PowerCase{1, {3, 2}, Row(3)}, PowerCase{2, {3, 2}, Column(2)},
                      // Boards that are not square: a column is as long as the board has rows,
                      // a row as it has columns, whichever is the longer.
                      PowerCase{2, {2, 3}, Column(3, 5), 5, 7},
                      PowerCase{1, {2, 3}, Row(2, 7), 5, 7},
                      PowerCase{2, {3, 2}, Column(2, 7), 7, 5},
                      PowerCase{1, {3, 2}, Row(3, 5), 7, 5},
                      PowerCase{0, {4, 6}, {{4, 6}, {3, 6}, {4, 5}}, 5, 7}));

TEST_F(BoardTest, LaserColumnRefillsFromAboveAndCombosOneByOne) {
    RestingBoard(BasePicture());
    Piece* beside = board->PieceAt({5, 3});
    powers->SetSelection(powerButtons[2]);
    board->OnUserSwiping(board->PieceAt({5, 2}), {0, 0});
    Step();
    const float stride = board->moveSpeed * engine.time().deltaTime();
    for (int x = 0; x < 8; ++x) {
        Piece* made = board->PieceAt({x, 2});
        ASSERT_NE(made, nullptr);
        const glm::vec2 start = board->GetPositionFromTile({8 + 1 + x, 2});
        EXPECT_EQ(made->RectTransform()->anchoredPosition(), start - glm::vec2(0, stride));
    }
    EXPECT_EQ(board->PieceAt({5, 3}), beside);
    ASSERT_TRUE(Settle());
    // Every combo of the refill is reported on its own, after its pieces went.
    int destroyed = 0;
    for (const std::string& event : events) {
        if (event == "destroy") {
            ++destroyed;
        } else if (event.rfind("combo ", 0) == 0) {
            EXPECT_GE(std::stoi(event.substr(6)), 3);
        }
    }
    EXPECT_GE(destroyed, 8);
}

TEST_F(BoardTest, OneTileBoardNeverRaisesInitialized) {
    MakeBoard({.rows = 1, .columns = 1});
    Step(120);
    ASSERT_NE(board->PieceAt({0, 0}), nullptr);
    EXPECT_FALSE(board->PiecesMoving());
    EXPECT_FALSE(board->Initialized());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(eventSystem->enabled());
}

TEST_F(BoardTest, InputIsBlockedWhilePiecesMove) {
    MakeBoard();
    Step(2);
    ASSERT_TRUE(board->PiecesMoving());
    EXPECT_FALSE(eventSystem->enabled());
    Tap(CenterOf(*powerButtons[0]->GetComponent<ui::RectTransform>()));
    EXPECT_EQ(powers->Selection(), nullptr);

    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, Events{"initialized"});
    EXPECT_TRUE(eventSystem->enabled());
    Tap(CenterOf(*powerButtons[0]->GetComponent<ui::RectTransform>()));
    EXPECT_EQ(powers->Selection(), powerButtons[0]);
}

TEST_F(BoardTest, WithTheEventSystemLeftOnTheBoardsControlsIgnoreTapsWhileMoving) {
    // A board on one page of several: the other pages stay usable while its pieces travel, and
    // the board's own pieces and power buttons take no tap.
    RestingBoard(BasePicture());
    board->blockAllInput = false;
    const glm::vec2 bomb = CenterOf(*powerButtons[0]->GetComponent<ui::RectTransform>());
    Swipe({3, 3}, {80, 0});  // nothing lines up: the pair swaps and swaps back
    ASSERT_TRUE(board->PiecesMoving());
    EXPECT_TRUE(eventSystem->enabled());
    Tap(bomb);
    EXPECT_EQ(powers->Selection(), nullptr) << "a power button tapped while pieces travel";

    // A swipe begun on a resting piece, and a tap begun on a power button, while the pair
    // travels, both ending after the board rests.
    Press(ScreenOf({6, 6}));
    ASSERT_TRUE(board->PiecesMoving());
    ASSERT_TRUE(Settle());
    Move(ScreenOf({6, 6}) + glm::vec2(80, 0));
    Release();
    EXPECT_EQ(events, (Events{"played", "fail"}));
    Swipe({3, 3}, {80, 0});
    Press(bomb);
    ASSERT_TRUE(Settle());
    Release();
    EXPECT_EQ(powers->Selection(), nullptr) << "a press begun while pieces travelled";

    // Begun at rest, the same swipe and tap are played.
    Swipe({6, 6}, {80, 0});
    EXPECT_EQ(events, (Events{"played", "fail", "played", "fail", "played"}));
    ASSERT_TRUE(Settle());
    Tap(bomb);
    EXPECT_EQ(powers->Selection(), powerButtons[0]);
}

TEST_F(BoardTest, StartUpWarnsOfWhatIsMissingAndKeepsRunning) {
    auto& object = engine.CreateObject("Bare");
    auto& bare = object.AddComponent<TileMatchingHandler>();
    bare.tilesArraySize = {-2, 3};
    Step(3);
    EXPECT_EQ(
        capture.Texts(log::Level::Warning),
        (std::vector<std::string>{std::string(TileMatchingHandler::WARNING_NoPiecePrefab),
                                  std::string(TileMatchingHandler::WARNING_NoMapRectTransform),
                                  std::string(TileMatchingHandler::WARNING_NoPowerToggle),
                                  "Negative tilesArraySize taken as 0: (-2, 3)"}));
    EXPECT_TRUE(bare.HasBoard());
    EXPECT_EQ(bare.Rows(), 0);
    bare.OnUserSwiping(nullptr, {0, 0});
    bare.PowerBomb({0, 0});
    bare.SwitchPiece({0, 0}, {0, 1}, true);
}

}  // namespace
}  // namespace vornik::tile_matching::testing
