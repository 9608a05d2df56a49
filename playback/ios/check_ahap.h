#pragma once

#include <string_view>
#include <vector>

#include "playback/ios/problem.h"

namespace vornik::playback::ios {

// Validates the text of a pattern file against what this layer's writer produces: the keys it
// writes (plus the metadata "Description"), version 1, event and curve times finite and at least
// 0, control points in increasing time, intensity, sharpness and curve values within 0..1, at
// most 16 control points per curve and continuous events of at most 30 s. Returns every problem
// found, in document order; empty when the pattern is valid. Never throws on bad input.
std::vector<Problem> CheckAhap(std::string_view text);

}  // namespace vornik::playback::ios
