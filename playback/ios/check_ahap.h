#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "playback/ios/loaded_pattern.h"
#include "playback/ios/problem.h"

namespace vornik::playback::ios {

// Judges the text of a pattern file by the format's own rules (docs/core-haptics.md has the
// table). Errors are what Core Haptics refuses or cannot read: text that is not JSON-like, a
// value of the wrong type, a negative or non-finite time, a continuous event without a duration
// or longer than 30 s, control points out of time order, an entry that is no Event, Parameter or
// ParameterCurve, an unknown event type or parameter. Warnings are what it repairs on loading:
// unknown keys (ignored), values out of range (clamped), a missing Version, trailing commas, more
// than 16 control points in a curve. Every problem found, in document order (the reading's own
// warnings first). Never throws on bad input; linear in the text.
std::vector<Problem> CheckAhap(std::string_view text);

struct CheckedPattern {
    std::vector<Problem> problems;
    // The pattern as Core Haptics would load it; nothing when there is any error.
    std::optional<LoadedPattern> pattern;
};

// CheckAhap, and the pattern loaded when it has no error.
CheckedPattern LoadAhap(std::string_view text);

}  // namespace vornik::playback::ios
