#include "playback/ios/event_type.h"

namespace vornik::playback::ios {

std::string_view EventTypeName(EventType type) {
    switch (type) {
        case EventType::HapticContinuous:
            return "HapticContinuous";
        case EventType::HapticTransient:
            return "HapticTransient";
    }
    return "HapticContinuous";  // only reached through a cast from an out-of-range integer
}

}  // namespace vornik::playback::ios
