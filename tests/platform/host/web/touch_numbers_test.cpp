/*
 * Checks that a new finger gets the lowest touch number not in use, where a held mouse takes 0,
 * the pointer's number.
 */
#include "platform/host/web/touch_numbers.h"

#include <gtest/gtest.h>

namespace vornik::web {
namespace {

// Fingers as the page holds them: browser id -> touch number.
TEST(TouchNumbers, TheFirstFingerIsThePointerAndNumbersAreUsedAgain) {
    struct Case {
        const char* name;
        std::map<long, int> held;
        bool mouseHeld;
        int next;
    };
    // The browser's ids do not matter, only the numbers held: 0 and 2 leave 1 free, and 1 alone
    // leaves 0.
    const Case cases[] = {
        {"first finger", {}, false, 0},
        {"second finger", {{7, 0}}, false, 1},
        {"third finger", {{7, 0}, {9, 1}}, false, 2},
        {"the pointer's finger lifted", {{9, 1}}, false, 0},
        {"a gap", {{7, 0}, {11, 2}}, false, 1},
        {"the mouse holds the pointer", {}, true, 1},
        {"the mouse and a finger", {{3, 1}}, true, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextTouchNumber(c.held, c.mouseHeld), c.next) << c.name;
    }
}

}  // namespace
}  // namespace vornik::web
