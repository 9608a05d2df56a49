/*
 * Stamps an event with the engine's time and frame, then passes the finished line to the stream,
 * the listeners and the kept list, in that order.
 */
#include "platform/host/trace.h"

#include "platform/engine/engine.h"

namespace vornik::host {

void Trace::Write(std::string_view event, const nlohmann::ordered_json& details) {
    nlohmann::ordered_json line;
    line["t"] = _engine.time().time();
    line["frame"] = _engine.time().frameCount();
    line["event"] = event;
    // Details that are not an object, such as the null default, add nothing. A key named "t",
    // "frame" or "event" would replace the stamp.
    if (details.is_object()) {
        for (const auto& [key, value] : details.items()) {
            line[key] = value;
        }
    }
    if (_out != nullptr) {
        *_out << line.dump() << '\n';
    }
    for (const auto& listener : _listeners) {
        listener(line);
    }
    // Comes last because the line is moved away here.
    if (_keep) {
        _lines.push_back(std::move(line));
    }
}

std::string Trace::Text() const {
    std::string text;
    for (const auto& line : _lines) {
        text += line.dump();
        text += '\n';
    }
    return text;
}

}  // namespace vornik::host
