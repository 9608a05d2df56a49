#pragma once

// A vibration pattern written out as the page handed it to the browser ("[10, 10, 5]"), cut to
// fit a line: the first values, then how many more there are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vornik::web {

// The first `shown` values, then ", ... N more" when some are left out.
inline std::string PatternText(std::span<const uint32_t> pattern, size_t shown) {
    std::string text = "[";
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (i == shown) {
            text += (i == 0 ? "... " : ", ... ") + std::to_string(pattern.size() - i) + " more";
            break;
        }
        text += (i == 0 ? "" : ", ") + std::to_string(pattern[i]);
    }
    return text + "]";
}

// before + the pattern + after, with the most values `fits` accepts; with none accepted, the
// shortest form, which names only the count. A line grows with every value shown, so the count
// is found by halving (a frame measures a long pattern a few times, not once per value).
template <typename Fits>
std::string FittedPatternLine(std::span<const uint32_t> pattern, std::string_view before,
                              std::string_view after, const Fits& fits) {
    const auto lineWith = [&](size_t shown) {
        return std::string(before) + PatternText(pattern, shown) + std::string(after);
    };
    std::string line = lineWith(pattern.size());
    if (fits(line)) {
        return line;
    }
    size_t good = 0, bad = pattern.size();  // fits(lineWith(bad)) is false
    while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        (fits(lineWith(mid)) ? good : bad) = mid;
    }
    return lineWith(good);
}

}  // namespace vornik::web
