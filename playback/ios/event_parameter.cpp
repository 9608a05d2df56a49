/*
 * Writes one name and value pair as a JSON object; the name comes from a fixed list and needs no
 * escaping.
 */
#include "playback/ios/event_parameter.h"

#include "playback/ios/format_number.h"

namespace vornik::playback::ios {

std::string EventParameter::ToJson() const {
    std::string text = "{\"ParameterID\": \"";
    text += ParameterIDName(parameterID);
    text += "\",\"ParameterValue\": ";
    text += FormatNumber(parameterValue);
    text += "}";
    return text;
}

}  // namespace vornik::playback::ios
