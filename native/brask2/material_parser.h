#pragma once

// Reads a material from its JSON text (the format is described in docs/haptic-materials.md).
// Everything is checked before anything is built: a text that is not exactly a valid material
// yields no material and an error naming the offending field.

#include <memory>
#include <string>
#include <string_view>

#include "native/brask2/material.h"

namespace vornik::brask2 {

// The longest curve accepted, in seconds or distance units. A player samples every curve into
// arrays at a 5 ms step, so this bounds what one material can make it allocate (12000 steps).
inline constexpr double kMaxCurveLength = 60.0;

// The highest oscillator frequency accepted, in cycles per unit. Anything above 100 Hz is already
// beyond what a 5 ms sampling step can show; the limit only keeps the numbers sane.
inline constexpr double kMaxFrequency = 1000.0;

struct ParseResult {
    std::unique_ptr<const Material> material;  // null when the text was rejected
    std::string error;                         // why, when it was
};

ParseResult ParseMaterial(std::string_view text);

}  // namespace vornik::brask2
