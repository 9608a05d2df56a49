#pragma once

// The one rounding the players use: to the nearest integer, ties to the even neighbour (0.5 * 255
// = 127.5 gives 128, 76.5 gives 76), on single-precision values. std::nearbyint rounds in the
// current mode, which the program never changes from the default round-to-nearest-even.

#include <cmath>
#include <cstdint>
#include <limits>

namespace vornik::playback {

inline float RoundToEven(float value) {
    return std::nearbyint(value);
}

// A rounded value as a 32-bit integer: not a number gives 0 and values beyond the type saturate,
// where a plain conversion would be undefined.
inline std::int32_t RoundToInt32(float value) {
    const float rounded = RoundToEven(value);
    if (std::isnan(rounded)) {
        return 0;
    }
    // 2^31 is exactly representable; every float below it converts safely.
    constexpr float kLimit = 2147483648.0f;
    if (rounded >= kLimit) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded < -kLimit) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace vornik::playback
