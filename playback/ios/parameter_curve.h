#pragma once

#include <optional>
#include <string>
#include <vector>

#include "playback/ios/parameter_curve_control_point.h"
#include "playback/ios/parameter_id.h"

namespace vornik::playback::ios {

// A curve that shapes a parameter of the events playing while it runs.
class ParameterCurve {
  public:
    ParameterID parameterID = ParameterID::HapticIntensityControl;
    float Time = 0.0F;  // seconds from the pattern's start
    // Absent until set; a curve without its list cannot be written.
    std::optional<std::vector<ParameterCurveControlPoint>> parameterCurveControlPoints;

    // {"ParameterCurve": {"ParameterID": "..","Time": ..,"ParameterCurveControlPoints": [..]}},
    // the points in order joined by ", ". Throws std::logic_error when the list is absent.
    std::string ToJson() const;
};

}  // namespace vornik::playback::ios
