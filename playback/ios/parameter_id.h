#pragma once

#include <string_view>

namespace vornik::playback::ios {

// What an event parameter or a parameter curve controls; written into the pattern by name.
enum class ParameterID { HapticIntensity = 0, HapticIntensityControl = 1, HapticSharpness = 2 };

// "HapticIntensity", "HapticIntensityControl", "HapticSharpness".
std::string_view ParameterIDName(ParameterID id);

}  // namespace vornik::playback::ios
