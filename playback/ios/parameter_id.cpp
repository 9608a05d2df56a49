#include "playback/ios/parameter_id.h"

namespace vornik::playback::ios {

std::string_view ParameterIDName(ParameterID id) {
    switch (id) {
        case ParameterID::HapticIntensity:
            return "HapticIntensity";
        case ParameterID::HapticIntensityControl:
            return "HapticIntensityControl";
        case ParameterID::HapticSharpness:
            return "HapticSharpness";
    }
    return "HapticIntensity";  // only reached through a cast from an out-of-range integer
}

}  // namespace vornik::playback::ios
