// A frame in which no piece lands and no gap is refilled makes no heap allocation, at rest or
// while pieces travel. Its own program, because it replaces the global operator new to count.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/demos/tile_matching/board_fixture.h"
#include "tests/fixtures/counting_new.h"

namespace vornik::tile_matching::testing {
namespace {

// What the rest of the frame allocates (the toolkit's input routing, say) is not the board's: each
// count is compared with the same frames with the board switched off.
class SteadyBoardTest : public BoardFixture {
  protected:
    std::size_t CountOver(int frames) {
        const std::size_t before = vornik::testing::heapAllocations;
        Step(frames);
        return vornik::testing::heapAllocations - before;
    }
    std::size_t BoardShare(int frames) {
        board->SetEnabled(false);
        const std::size_t others = CountOver(frames);
        board->SetEnabled(true);
        return CountOver(frames) - others;
    }
};

TEST_F(SteadyBoardTest, RestingAndTravellingFramesAllocateNothing) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    MakeBoard({.rows = 8, .columns = 8, .types = 6, .speed = 100.0f});
    ASSERT_TRUE(Settle(5000));
    Step(5);
    EXPECT_EQ(BoardShare(60), 0u) << "at rest";

    // Every piece a long way from its tile: they travel for many frames without landing.
    for (int x = 0; x < board->Rows(); ++x) {
        for (int y = 0; y < board->Columns(); ++y) {
            auto& rect = *board->PieceAt({x, y})->RectTransform();
            rect.SetAnchoredPosition(rect.anchoredPosition() + glm::vec2(0, 400));
        }
    }
    Step(2);  // the starts are noticed
    ASSERT_TRUE(board->PiecesMoving());
    EXPECT_EQ(BoardShare(60), 0u) << "travelling";
    ASSERT_TRUE(board->PiecesMoving());
}

}  // namespace
}  // namespace vornik::tile_matching::testing
