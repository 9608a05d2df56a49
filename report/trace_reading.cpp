#include "report/trace_reading.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vornik::report {
namespace {

using vibration::BridgePath;

// "page 2: Sliders" from {"event":"page","index":1,"name":"SlidersPage","title":"Sliders"}, as
// much of it as the line has.
std::string PageName(const nlohmann::json& line) {
    std::string label;
    for (const char* key : {"title", "name"}) {
        if (line.contains(key) && line[key].is_string() && !line[key].get<std::string>().empty()) {
            label = line[key].get<std::string>();
            break;
        }
    }
    // Pages count from 0; a negative or absurd index says nothing about which page it was.
    constexpr uint64_t kMostPages = 1'000'000;
    if (!line.contains("index") || !line["index"].is_number_unsigned() ||
        line["index"].get<uint64_t>() >= kMostPages) {
        return label.empty() ? std::string("a page") : label;
    }
    const std::string page = "page " + std::to_string(line["index"].get<uint64_t>() + 1);
    return label.empty() ? page : page + ": " + label;
}

// A field the reader cannot use; its message names the field.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whether a value is a whole number within T's range. The JSON library's own conversion would
// truncate fractions and wrap (or, from a huge floating-point value, be undefined).
template <typename T>
bool Fits(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    }
    return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<T>::min() &&
           value.get<int64_t>() <= std::numeric_limits<T>::max();
}

template <typename T>
T WholeNumber(const nlohmann::json& value, const std::string& name) {
    if (!Fits<T>(value)) {
        throw BadField(name + " is " +
                       value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       ", not a whole number in the range of a " + (sizeof(T) == 4 ? "32" : "64") +
                       "-bit integer");
    }
    return static_cast<T>(value.get<int64_t>());
}

template <typename T>
std::vector<T> WholeNumbers(const nlohmann::json& value, const std::string& name) {
    if (!value.is_array()) {
        throw BadField(name + " is not an array");
    }
    std::vector<T> numbers;
    numbers.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        numbers.push_back(WholeNumber<T>(value[i], name + "[" + std::to_string(i) + "]"));
    }
    return numbers;
}

}  // namespace

TraceReading ReadTrace(std::istream& trace) {
    TraceReading reading;
    std::string text;
    size_t number = 0;
    std::string where;
    // The control under the last press: a vibration is its control's while the finger is down
    // and for a moment after it lifts (a click plays on release).
    struct Press {
        std::string target;
        std::optional<double> released;
    };
    std::optional<Press> control;
    constexpr double kAfterRelease = 0.5;  // seconds
    // The last play line, waiting for the call it announced.
    struct Play {
        std::string player, material, file, kind;
    };
    std::optional<Play> play;
    // The runner's last moment in this scene: the vibrations after it are its.
    struct Moment {
        std::string kind, z;
        size_t line = 0;
    };
    Moment moment;
    while (std::getline(trace, text)) {
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        ++reading.lines;
        const auto problem = [&](const std::string& what) {
            reading.problems.push_back("line " + std::to_string(number) + ": " + what);
        };
        nlohmann::json line;
        try {
            line = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& error) {
            problem(std::string("not JSON (") + error.what() + ")");
            continue;
        }
        if (!line.is_object()) {
            problem("not a JSON object");
            continue;
        }
        // Where the tour is: the scene last loaded, or the page last shown.
        const std::string event = line.contains("event") && line["event"].is_string()
                                      ? line["event"].get<std::string>()
                                      : std::string();
        const auto text = [&](const char* key) {
            return line.contains(key) && line[key].is_string() ? line[key].get<std::string>()
                                                               : std::string();
        };
        // The line's time; a line without one counts as at the release, so as the control's.
        const bool timed = line.contains("t") && line["t"].is_number();
        const double at = timed ? line["t"].get<double>() : 0.0;
        if (event == "page") {
            where = PageName(line);
            control.reset();
            moment = {};
        } else if (event == "scene" && line.contains("name") && line["name"].is_string()) {
            where = line["name"].get<std::string>();
            control.reset();
            moment = {};
        } else if (event == "moment" && !text("moment").empty()) {
            moment = {text("moment"), std::string(), number};
            if (line.contains("z") && line["z"].is_number()) {
                moment.z = line["z"].dump();
            }
        } else if (event == "input" && text("action") == "press") {
            control = Press{text("target"), std::nullopt};
        } else if (event == "input" && text("action") == "release" && control) {
            control->released = at;
        } else if (event == "play") {
            play = {text("player"), text("material"), text("file"), text("kind")};
        }
        if (!line.contains("call") || !line["call"].is_string()) {
            continue;  // log lines, status changes and the like
        }
        const std::string call = line["call"].get<std::string>();
        if (call != "createWaveform" && call != "vibrate") {
            continue;
        }
        // A play line announces the next call that starts a vibration, whether it plays or not.
        const std::optional<Play> announced = std::exchange(play, std::nullopt);
        if (line.contains("error")) {
            continue;  // it threw: nothing played
        }
        TracedVibration v;
        v.line = number;
        v.where = where;
        v.momentKind = moment.kind;
        v.momentZ = moment.z;
        v.momentLine = moment.line;
        if (control && (!control->released || !timed || at - *control->released <= kAfterRelease)) {
            v.control = control->target;
        }
        if (announced) {
            v.player = announced->player;
            v.material = announced->material;
            v.materialFile = announced->file;
            v.kind = announced->kind;
        }
        try {
            for (const char* key : {"t", "time"}) {
                if (line.contains(key) && line[key].is_number()) {
                    v.time = line[key].get<double>();
                }
            }
            if (line.contains("frame") && Fits<int64_t>(line["frame"])) {
                v.frame = line["frame"].get<int64_t>();
            }
            for (const char* key : {"page", "scene", "where"}) {
                if (line.contains(key) && line[key].is_string()) {
                    v.where = line[key].get<std::string>();
                    break;
                }
            }
            if (call == "vibrate") {
                if (!line.contains("milliseconds")) {
                    continue;  // the effect's vibrate: its waveform came on the line before
                }
                v.path = BridgePath::LegacyBuzz;
                v.legacyMilliseconds = WholeNumber<int64_t>(line["milliseconds"], "milliseconds");
            } else {
                if (!line.contains("timings")) {
                    throw BadField("timings is missing");
                }
                v.timings = WholeNumbers<int64_t>(line["timings"], "timings");
                if (line.contains("amplitudes")) {
                    v.amplitudes = WholeNumbers<int32_t>(line["amplitudes"], "amplitudes");
                    v.path = BridgePath::Amplitudes;
                } else {
                    v.path = BridgePath::OnOff;
                }
                if (line.contains("repeat")) {
                    v.repeat = WholeNumber<int32_t>(line["repeat"], "repeat");
                }
            }
        } catch (const BadField& error) {
            problem(call + " with a field of the wrong kind (" + error.what() + ")");
            continue;
        }
        reading.vibrations.push_back(std::move(v));
    }
    return reading;
}

}  // namespace vornik::report
