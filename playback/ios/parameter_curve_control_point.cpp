/*
 * Writes one control point as a JSON object, both numbers through FormatNumber so that the locale
 * cannot change the decimal point.
 */
#include "playback/ios/parameter_curve_control_point.h"

#include "playback/ios/format_number.h"

namespace vornik::playback::ios {

std::string ParameterCurveControlPoint::ToJson() const {
    std::string text = "{\"Time\": ";
    text += FormatNumber(Time);
    text += ",\"ParameterValue\": ";
    text += FormatNumber(ParameterValue);
    text += "}";
    return text;
}

}  // namespace vornik::playback::ios
