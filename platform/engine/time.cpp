/*
 * Validates the two clock settings, so NaN and infinity never get into the scale or the step.
 */
#include "platform/engine/time.h"

#include <cmath>

namespace vornik::engine {

void Time::SetTimeScale(float scale) {
    _timeScale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) {
        _fixedDeltaTime = seconds;
    }
}

}  // namespace vornik::engine
