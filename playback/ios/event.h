#pragma once

#include <optional>
#include <string>
#include <vector>

#include "playback/ios/event_parameter.h"
#include "playback/ios/event_type.h"

namespace vornik::playback::ios {

// One event of a pattern.
class Event {
  public:
    float Time = 0.0F;  // seconds from the pattern's start
    EventType eventType = EventType::HapticContinuous;
    float eventDuration = 0.0F;  // seconds
    // Absent until set; an event without its array cannot be written.
    std::optional<std::vector<EventParameter>> eventParameters;

    // {"Event": {"Time": ..,"EventType": "..","EventDuration": ..,"EventParameters": [..]}}, the
    // parameters in order joined by ", ". Throws std::logic_error when eventParameters is absent.
    std::string ToJson() const;
};

}  // namespace vornik::playback::ios
