#pragma once

#include <string>

namespace vornik::playback::ios {

// One point of a parameter curve.
struct ParameterCurveControlPoint {
    float Time = 0.0F;  // seconds from the curve's start
    float ParameterValue = 0.0F;

    // {"Time": <time>,"ParameterValue": <value>}
    std::string ToJson() const;
};

}  // namespace vornik::playback::ios
