/*
 * Turns recorded device calls and log entries into JSON or into one-line text. DeviceCallJson and
 * DeviceCallText walk the same record: the member, then a field's value or a call's arguments,
 * then any exception and logged text. ValueJson and ValueText convert the single values for them.
 * Results of method calls appear in neither form; only fields show what they returned.
 */
#include "platform/java/simulated_device_json.h"

#include "platform/java/android_members.h"

namespace vornik::java {
namespace {

namespace a = android;

// No value and a null object both become JSON null. The text form keeps them apart as "void" and
// "null".
nlohmann::ordered_json ValueJson(const CallValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, ObjectValue>) {
                return v.className.empty() ? nlohmann::ordered_json(nullptr)
                                           : nlohmann::ordered_json(v.className);
            } else {
                return v;
            }
        },
        value);
}

// Strings go through the JSON writer for their quotes and escapes, so the text "null" cannot be
// mistaken for a null object. Booleans need their own branch, as to_string would print 1 or 0.
std::string ValueText(const CallValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "void";
            } else if constexpr (std::is_same_v<T, ObjectValue>) {
                return v.className.empty() ? "null" : v.className;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return nlohmann::json(v).dump();
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::vector<int64_t>> ||
                                 std::is_same_v<T, std::vector<int32_t>>) {
                return nlohmann::json(v).dump();
            } else {
                return std::to_string(v);
            }
        },
        value);
}

}  // namespace

// Keys appear in the order they are set here, because ordered_json keeps insertion order. A field
// that threw has no "value" key, only "error".
nlohmann::ordered_json DeviceCallJson(const DeviceCall& call) {
    nlohmann::ordered_json json;
    if (call.IsField()) {
        json["field"] = call.member;
        if (call.thrown.empty()) {
            json["value"] = ValueJson(call.result);
        }
    } else {
        json["call"] = call.member;
        if (call.member == a::kCreateWaveform && !call.arguments.empty()) {
            json["timings"] = ValueJson(call.arguments[0]);
            if (call.Is(a::kCreateWaveform, a::kCreateWaveformWithAmplitudes)) {
                json["amplitudes"] = ValueJson(call.arguments[1]);
            }
            // The repeat index comes last in both overloads, so back() fits with or without
            // amplitudes.
            json["repeat"] = ValueJson(call.arguments.back());
        } else if (call.Is(a::kVibrate, a::kVibrateMilliseconds)) {
            json["milliseconds"] = ValueJson(call.arguments.at(0));
        } else if (call.Is(a::kVibrate, a::kVibrateEffect)) {
            // The record holds only the effect's class name, not its waveform, so there is no more
            // to show. A null effect looks the same here and differs by its "logged" text.
            json["effect"] = true;
        } else if (call.Is(a::kGetSystemService, a::kGetSystemServiceSignature)) {
            json["name"] = ValueJson(call.arguments.at(0));
        } else if (!call.arguments.empty()) {
            nlohmann::ordered_json arguments = nlohmann::ordered_json::array();
            for (const CallValue& argument : call.arguments) {
                arguments.push_back(ValueJson(argument));
            }
            json["arguments"] = std::move(arguments);
        }
    }
    if (!call.thrown.empty()) {
        json["error"] = call.thrown;
    }
    if (!call.logged.empty()) {
        json["logged"] = call.logged;
    }
    return json;
}

// Each inner pair starts with a string, so nlohmann builds an object from the list, not an array.
nlohmann::ordered_json LogEntryJson(const log::Entry& entry) {
    return {{"log", std::string(log::LevelName(entry.level))}, {"text", entry.text}};
}

std::string DeviceCallText(const DeviceCall& call) {
    std::string text = call.member;
    if (call.IsField()) {
        if (call.thrown.empty()) {
            text += " -> " + ValueText(call.result);
        }
    } else {
        // Arguments are joined by commas without spaces, giving for example
        // createWaveform([0,100],[0,255],-1).
        text += "(";
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            const CallValue& argument = call.arguments[i];
            text += i == 0 ? "" : ",";
            // An effect is shown by what it is, not by which object it was.
            const auto* object = std::get_if<ObjectValue>(&argument);
            text += object != nullptr && object->className == a::kVibrationEffectClass
                        ? "effect"
                        : ValueText(argument);
        }
        text += ")";
    }
    if (!call.thrown.empty()) {
        text += " !! " + call.thrown;
    }
    if (!call.logged.empty()) {
        text += " (logged: " + call.logged + ")";
    }
    return text;
}

std::string LogEntryText(const log::Entry& entry) {
    return "[" + std::string(log::LevelName(entry.level)) + "] " + entry.text;
}

}  // namespace vornik::java
