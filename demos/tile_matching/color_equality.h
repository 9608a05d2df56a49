#pragma once

// When two colours count as the same: matching pieces and finished fades compare this way, so a
// colour that went through arithmetic still matches the one it was made from.

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace vornik::tile_matching {

// Squared length of the four-component difference below which two colours are equal (each
// component within about 1e-5).
inline constexpr float VALUE_ColorEpsilon = 9.99999944e-11f;

inline bool SameColor(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 difference = a - b;
    return glm::dot(difference, difference) < VALUE_ColorEpsilon;
}

}  // namespace vornik::tile_matching
