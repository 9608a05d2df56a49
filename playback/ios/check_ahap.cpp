#include "playback/ios/check_ahap.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "playback/ios/ios_utilities.h"

namespace vornik::playback::ios {
namespace {

// Keeps the document's key order, so problems come out in the order a reader meets them.
using Json = nlohmann::ordered_json;

// Core Haptics refuses continuous events longer than this.
constexpr double VALUE_MaxContinuousDuration = 30.0;

// One path segment of a JSON pointer: "~" and "/" escaped as "~0" and "~1".
std::string Segment(std::string_view key) {
    std::string escaped = "/";
    for (const char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string Segment(std::size_t index) {
    return "/" + std::to_string(index);
}

class Checker {
  public:
    std::vector<Problem> Check(std::string_view text) {
        Json document;
        try {
            document = Json::parse(text.begin(), text.end());
        } catch (const Json::exception& error) {
            std::string what = error.what();
            const auto close = what.find("] ");
            Report("", "not valid JSON: " +
                           (close == std::string::npos ? what : what.substr(close + 2)));
            return std::move(_problems);
        }
        CheckRoot(document);
        return std::move(_problems);
    }

  private:
    void Report(std::string path, std::string message) {
        _problems.push_back({std::move(path), std::move(message)});
    }

    // Reports every key of `object` that is not in `known`.
    void KnownKeysOnly(const Json& object, const std::string& path,
                       std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Report(path + Segment(key), "unknown key");
            }
        }
    }

    // The member `key` of `object`, or null (reported as missing when `required`).
    const Json* Member(const Json& object, std::string_view key, const std::string& path,
                       bool required) {
        const auto found = object.find(key);
        if (found == object.end()) {
            if (required) {
                Report(path + Segment(key), "missing");
            }
            return nullptr;
        }
        return &*found;
    }

    bool IsObject(const Json& value, const std::string& path) {
        if (!value.is_object()) {
            Report(path, "not an object");
            return false;
        }
        return true;
    }

    bool IsArray(const Json& value, const std::string& path) {
        if (!value.is_array()) {
            Report(path, "not an array");
            return false;
        }
        return true;
    }

    std::optional<std::string> Text(const Json& value, const std::string& path) {
        if (!value.is_string()) {
            Report(path, "not a text");
            return std::nullopt;
        }
        return value.get<std::string>();
    }

    std::optional<double> Number(const Json& value, const std::string& path) {
        if (!value.is_number()) {
            Report(path, "not a number");
            return std::nullopt;
        }
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            Report(path, "not finite");
            return std::nullopt;
        }
        return number;
    }

    // A time in seconds, which the format counts forward from 0.
    std::optional<double> Time(const Json& value, const std::string& path) {
        const auto time = Number(value, path);
        if (time && *time < 0.0) {
            Report(path, "negative");
            return std::nullopt;
        }
        return time;
    }

    void UnitValue(const Json& value, const std::string& path) {
        const auto number = Number(value, path);
        if (number && (*number < 0.0 || *number > 1.0)) {
            Report(path, "out of range 0..1");
        }
    }

    void CheckRoot(const Json& root) {
        if (!IsObject(root, "")) {
            return;
        }
        KnownKeysOnly(root, "", {"Version", "Metadata", "Pattern"});
        if (const Json* version = Member(root, "Version", "", true)) {
            const auto number = Number(*version, "/Version");
            if (number && *number != 1.0) {
                Report("/Version", "unsupported version (only 1 is known)");
            }
        }
        if (const Json* metadata = Member(root, "Metadata", "", false)) {
            CheckMetadata(*metadata, "/Metadata");
        }
        if (const Json* pattern = Member(root, "Pattern", "", true)) {
            CheckPattern(*pattern, "/Pattern");
        }
    }

    void CheckMetadata(const Json& metadata, const std::string& path) {
        if (!IsObject(metadata, path)) {
            return;
        }
        KnownKeysOnly(metadata, path, {"Project", "Created", "Description"});
        for (const auto& [key, value] : metadata.items()) {
            if (key == "Project" || key == "Created" || key == "Description") {
                Text(value, path + Segment(key));
            }
        }
    }

    void CheckPattern(const Json& pattern, const std::string& path) {
        if (!IsArray(pattern, path)) {
            return;
        }
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const std::string entryPath = path + Segment(i);
            const Json& entry = pattern[i];
            if (!IsObject(entry, entryPath)) {
                continue;
            }
            int kinds = 0;
            for (const auto& [key, value] : entry.items()) {
                if (key == "Event") {
                    ++kinds;
                    CheckEvent(value, entryPath + "/Event");
                } else if (key == "ParameterCurve") {
                    ++kinds;
                    CheckCurve(value, entryPath + "/ParameterCurve");
                } else {
                    Report(entryPath + Segment(key), "unknown key");
                }
            }
            if (kinds == 0) {
                Report(entryPath, "neither an Event nor a ParameterCurve");
            } else if (kinds > 1) {
                Report(entryPath, "more than one Event or ParameterCurve in one entry");
            }
        }
    }

    void CheckEvent(const Json& event, const std::string& path) {
        if (!IsObject(event, path)) {
            return;
        }
        KnownKeysOnly(event, path, {"Time", "EventType", "EventDuration", "EventParameters"});
        if (const Json* time = Member(event, "Time", path, true)) {
            Time(*time, path + "/Time");
        }
        std::optional<std::string> type;
        if (const Json* typeValue = Member(event, "EventType", path, true)) {
            type = Text(*typeValue, path + "/EventType");
            if (type && *type != "HapticContinuous" && *type != "HapticTransient") {
                Report(path + "/EventType", "unknown event type \"" + *type + "\"");
                type.reset();
            }
        }
        const bool continuous = type == "HapticContinuous";
        if (const Json* durationValue = Member(event, "EventDuration", path, continuous)) {
            const auto duration = Time(*durationValue, path + "/EventDuration");
            if (continuous && duration && *duration > VALUE_MaxContinuousDuration) {
                Report(path + "/EventDuration", "continuous event longer than 30 s");
            }
        }
        if (const Json* parameters = Member(event, "EventParameters", path, false)) {
            CheckEventParameters(*parameters, path + "/EventParameters");
        }
    }

    void CheckEventParameters(const Json& parameters, const std::string& path) {
        if (!IsArray(parameters, path)) {
            return;
        }
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const std::string parameterPath = path + Segment(i);
            const Json& parameter = parameters[i];
            if (!IsObject(parameter, parameterPath)) {
                continue;
            }
            KnownKeysOnly(parameter, parameterPath, {"ParameterID", "ParameterValue"});
            if (const Json* id = Member(parameter, "ParameterID", parameterPath, true)) {
                const auto name = Text(*id, parameterPath + "/ParameterID");
                if (name && *name != "HapticIntensity" && *name != "HapticSharpness") {
                    Report(parameterPath + "/ParameterID",
                           "unknown event parameter \"" + *name + "\"");
                }
            }
            if (const Json* value = Member(parameter, "ParameterValue", parameterPath, true)) {
                UnitValue(*value, parameterPath + "/ParameterValue");
            }
        }
    }

    void CheckCurve(const Json& curve, const std::string& path) {
        if (!IsObject(curve, path)) {
            return;
        }
        KnownKeysOnly(curve, path, {"ParameterID", "Time", "ParameterCurveControlPoints"});
        if (const Json* id = Member(curve, "ParameterID", path, true)) {
            const auto name = Text(*id, path + "/ParameterID");
            if (name && *name != "HapticIntensityControl") {
                Report(path + "/ParameterID", "unknown curve parameter \"" + *name + "\"");
            }
        }
        if (const Json* time = Member(curve, "Time", path, true)) {
            Time(*time, path + "/Time");
        }
        const Json* points = Member(curve, "ParameterCurveControlPoints", path, true);
        if (points == nullptr) {
            return;
        }
        const std::string pointsPath = path + "/ParameterCurveControlPoints";
        if (!IsArray(*points, pointsPath)) {
            return;
        }
        if (points->size() > iOSUtilities::VALUE_MaxCurvePoints) {
            Report(pointsPath, "more than " + std::to_string(iOSUtilities::VALUE_MaxCurvePoints) +
                                   " control points (" + std::to_string(points->size()) + ")");
        }
        std::optional<double> previous;
        for (std::size_t i = 0; i < points->size(); ++i) {
            const std::string pointPath = pointsPath + Segment(i);
            const Json& point = (*points)[i];
            if (!IsObject(point, pointPath)) {
                continue;
            }
            KnownKeysOnly(point, pointPath, {"Time", "ParameterValue"});
            if (const Json* timeValue = Member(point, "Time", pointPath, true)) {
                const auto time = Time(*timeValue, pointPath + "/Time");
                if (time) {
                    if (previous && *time <= *previous) {
                        Report(pointPath + "/Time", "not increasing");
                    }
                    previous = std::max(previous.value_or(*time), *time);
                }
            }
            if (const Json* value = Member(point, "ParameterValue", pointPath, true)) {
                UnitValue(*value, pointPath + "/ParameterValue");
            }
        }
    }

    std::vector<Problem> _problems;
};

}  // namespace

std::vector<Problem> CheckAhap(std::string_view text) {
    return Checker().Check(text);
}

}  // namespace vornik::playback::ios
