// The board's events as log lines, the way a headless run's trace shows the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/tile_matching/color_equality.h"
#include "demos/tile_matching/tile_matching_event_log.h"
#include "platform/log/log.h"
#include "tests/demos/tile_matching/board_fixture.h"

namespace vornik::tile_matching::testing {
namespace {

class EventLogTest : public BoardFixture {
  protected:
    std::vector<std::string> BoardLines() const {
        std::vector<std::string> lines;
        for (const std::string& text : capture.Texts(log::Level::Info)) {
            if (text.rfind("board: ", 0) == 0) {
                lines.push_back(text);
            }
        }
        return lines;
    }
};

TEST_F(EventLogTest, TellsTheStartingRowsThenEachMoveWithThePiecesItTook) {
    MakeBoard({.types = 4});
    board->object().AddComponent<TileMatchingEventLog>();
    // What the board holds when it first rests, read independently of the log.
    std::string rows;
    board->OnInitialized.Subscribe([&] {
        for (int x = board->Rows() - 1; x >= 0; --x) {
            rows += rows.empty() ? "" : " / ";
            for (int y = 0; y < board->Columns(); ++y) {
                for (std::size_t k = 0; k < kColors.size(); ++k) {
                    if (SameColor(board->PieceAt({x, y})->BaseColor(), kColors[k])) {
                        rows += static_cast<char>('a' + k);
                    }
                }
            }
        }
    });
    ASSERT_TRUE(Settle());
    ASSERT_EQ(rows.size(), 8u * 8u + 7u * 3u);

    // A crossing (the row (4, 2..4) and the column (2..4, 3), e nowhere else) counts six and
    // takes five: the e above at (5, 3) comes down into it. Elsewhere colour (x + 2y) mod 4.
    std::vector<std::string> picture(8, std::string(8, 'a'));
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            picture[static_cast<std::size_t>(7 - x)][static_cast<std::size_t>(y)] =
                static_cast<char>('a' + (x + 2 * y) % 4);
        }
    }
    for (TileCoordinate tile : {TileCoordinate{4, 2}, {4, 4}, {3, 3}, {2, 3}, {5, 3}}) {
        picture[static_cast<std::size_t>(7 - tile.x)][static_cast<std::size_t>(tile.y)] = 'e';
    }
    Layout(picture);
    Swipe({5, 3}, {0, -80});
    ASSERT_TRUE(Settle());
    powers->SetSelection(powerButtons[0]);
    board->OnUserSwiping(board->PieceAt({0, 0}), {0, 0});

    const std::vector<std::string> lines = BoardLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "board: initialized, rows from the top: " + rows);
    EXPECT_EQ(lines[1], "board: played");
    EXPECT_EQ(lines[2], "board: switch success");
    EXPECT_EQ(lines[3], "board: combo 6, 5 pieces destroyed");
    // The refill may line pieces up again; the power comes last, counting only its own.
    EXPECT_EQ(lines.back(), "board: power Bomb, 3 pieces destroyed");
}

TEST_F(EventLogTest, WithoutABoardOnItsObjectItWarnsAndStaysQuiet) {
    MakeBoard();
    engine.CreateObject("Elsewhere").AddComponent<TileMatchingEventLog>();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(BoardLines().empty());
    EXPECT_EQ(capture.Texts(log::Level::Warning).size(), 1u);
}

}  // namespace
}  // namespace vornik::tile_matching::testing
