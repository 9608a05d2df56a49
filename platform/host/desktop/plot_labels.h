#pragma once

// Where a label that follows a moving mark (the monitor's playhead value) goes in a strip that
// also holds fixed labels at its two ends: just right of the mark, but never over the fixed ones.
// Pixels along the strip.

#include <algorithm>

namespace vornik::desktop {

// The left edge of a label `width` wide following the mark at `mark`, in a strip whose left
// label ends at `leftEnd` and whose right label starts at `rightStart`, with `gap` pixels
// between labels: right of the mark where it fits, else left of it, and pushed clear of the
// left label in any case.
inline float FollowingLabelX(float mark, float width, float leftEnd, float rightStart,
                             float gap = 4) {
    float x = mark + gap;
    if (x + width > rightStart - gap) {
        x = mark - gap - width;
    }
    return std::max(x, leftEnd + gap);
}

}  // namespace vornik::desktop
