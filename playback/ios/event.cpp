/*
 * Writes one event as a single line of JSON, building the text front to back and leaving each
 * parameter to EventParameter::ToJson.
 */
#include "playback/ios/event.h"

#include <stdexcept>

#include "playback/ios/format_number.h"

namespace vornik::playback::ios {

std::string Event::ToJson() const {
    // Absent and empty differ: an empty array is written as [], while an absent one throws before
    // any text is built.
    if (!eventParameters) {
        throw std::logic_error(
            "Event::ToJson: the event has no parameter array; set "
            "eventParameters (possibly empty) before writing it");
    }
    std::string text = "{\"Event\": {\"Time\": ";
    text += FormatNumber(Time);
    text += ",\"EventType\": \"";
    text += EventTypeName(eventType);
    text += "\",\"EventDuration\": ";
    text += FormatNumber(eventDuration);
    text += ",\"EventParameters\": [";
    for (size_t i = 0; i < eventParameters->size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += (*eventParameters)[i].ToJson();
    }
    text += "]}}";
    return text;
}

}  // namespace vornik::playback::ios
