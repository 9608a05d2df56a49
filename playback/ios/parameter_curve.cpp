/*
 * Writes a curve as a single line of JSON, its own fields first and then the control points, each
 * through ParameterCurveControlPoint::ToJson.
 */
#include "playback/ios/parameter_curve.h"

#include <stdexcept>

#include "playback/ios/format_number.h"

namespace vornik::playback::ios {

std::string ParameterCurve::ToJson() const {
    // An empty list passes and is written as []; an absent one throws before any text is built.
    if (!parameterCurveControlPoints) {
        throw std::logic_error(
            "ParameterCurve::ToJson: the curve has no control-point list; set "
            "parameterCurveControlPoints (possibly empty) before writing it");
    }
    std::string text = "{\"ParameterCurve\": {\"ParameterID\": \"";
    text += ParameterIDName(parameterID);
    text += "\",\"Time\": ";
    text += FormatNumber(Time);
    text += ",\"ParameterCurveControlPoints\": [";
    for (size_t i = 0; i < parameterCurveControlPoints->size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += (*parameterCurveControlPoints)[i].ToJson();
    }
    text += "]}}";
    return text;
}

}  // namespace vornik::playback::ios
