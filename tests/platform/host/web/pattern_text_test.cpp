/*
 * Checks the text of a vibration pattern that is shortened to a number of values, and the line
 * that FittedPatternLine shortens until a caller's measure accepts it.
 */
#include "platform/host/web/pattern_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vornik::web {
namespace {

TEST(PatternText, NamesHowManyValuesAreLeftOut) {
    const std::vector<uint32_t> pattern{0, 45, 5, 15, 10};
    struct Case {
        size_t shown;
        const char* text;
    };
    const Case cases[] = {
        {5, "[0, 45, 5, 15, 10]"},
        {9, "[0, 45, 5, 15, 10]"},
        {3, "[0, 45, 5, ... 2 more]"},
        {0, "[... 5 more]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatternText(pattern, c.shown), c.text) << c.shown;
    }
    // An empty pattern leaves nothing out, so no count is shown.
    EXPECT_EQ(PatternText({}, 0), "[]");
}

// The panel's line, measured as the page measures it: here one unit a character.
TEST(FittedPatternLine, KeepsTheWholeLineWithinTheWidth) {
    std::vector<uint32_t> pattern;
    for (uint32_t i = 0; i < 40; ++i) {
        pattern.push_back(i * 7);
    }
    // The whole line has 202 characters, so it fits 400 and just misses 200. Two values need 38
    // and three need 42; the bare count needs 32, the narrowest width that can still be kept.
    for (size_t width : {400u, 200u, 60u, 39u, 38u, 33u, 32u}) {
        const auto fits = [&](const std::string& line) { return line.size() <= width; };
        const std::string line = FittedPatternLine(pattern, "navigator.vibrate(", ")", fits);
        EXPECT_LE(line.size(), width) << line;
        EXPECT_EQ(line.rfind("navigator.vibrate([", 0), 0u) << line;
        EXPECT_EQ(line.back(), ')') << line;
        // As many values as fit: one more would not.
        const size_t shown = line.find("more") == std::string::npos
                                 ? pattern.size()
                                 : static_cast<size_t>(std::count(line.begin(), line.end(), ','));
        if (shown < pattern.size()) {
            EXPECT_GT(("navigator.vibrate(" + PatternText(pattern, shown + 1) + ")").size(), width)
                << line;
        }
    }
    // Too narrow for any value: only the count.
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(FittedPatternLine(pattern, "v(", ")", none), "v([... 40 more])");
}

}  // namespace
}  // namespace vornik::web
