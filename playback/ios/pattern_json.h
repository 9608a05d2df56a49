#pragma once

// The text of a pattern file read as a tree. Pattern files are "JSON-like": published ones carry
// trailing commas, which Core Haptics accepts, so they are read here with a warning; everything
// else must be JSON. Members keep their document order, so problems come out in the order a
// reader meets them. Reading is linear in the text (repeated keys are found with a hash set) and
// nesting is bounded, so no text makes it slow or deep.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playback/ios/problem.h"

namespace vornik::playback::ios {

struct PatternJson {
    enum class Kind { Null, Boolean, Number, Text, Array, Object };

    // Containers nested deeper than this are an error, not a stack overflow. Real patterns nest
    // five deep.
    static constexpr int VALUE_MaxDepth = 100;

    Kind kind = Kind::Null;
    bool boolean = false;
    // A number too large for a double reads as an infinity of its sign, one too small as 0.
    double number = 0;
    std::string text;
    // The elements of an array, or the values of an object's members.
    std::vector<PatternJson> items;
    // The names of an object's members, one per item.
    std::vector<std::string> keys;

    // The value of the member named `key` (the last one when the name repeats), or null.
    const PatternJson* Find(std::string_view key) const;

    // "an object", "a number", ...: what a message says was found.
    std::string_view KindName() const;
};

// The tree of `text`, or nothing when it is not JSON-like. Adds to `problems` an error saying
// where reading stopped (the path of the value being read, the line and column), and a warning
// for each trailing comma and each repeated key.
std::optional<PatternJson> ParsePatternJson(std::string_view text, ProblemList& problems);

// One segment of a JSON pointer: "/" then the key with "~" and "/" escaped as "~0" and "~1", and
// control characters as "\xNN" so a message stays on one line.
std::string PointerSegment(std::string_view key);
std::string PointerSegment(std::size_t index);

}  // namespace vornik::playback::ios
