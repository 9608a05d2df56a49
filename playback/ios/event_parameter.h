#pragma once

#include <string>

#include "playback/ios/parameter_id.h"

namespace vornik::playback::ios {

// One parameter of an event: what it sets and to which value (0..1).
struct EventParameter {
    ParameterID parameterID = ParameterID::HapticIntensity;
    float parameterValue = 0.0F;

    // {"ParameterID": "<name>","ParameterValue": <value>}
    std::string ToJson() const;
};

}  // namespace vornik::playback::ios
