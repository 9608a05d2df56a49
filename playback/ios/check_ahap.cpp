/*
 * Turns AHAP text, the JSON form of a Core Haptics pattern, into a loaded pattern together with a
 * list of problems, each tied to the path of the value at fault. The text is parsed into a tree,
 * then walked from the root through entries to events, parameters and curves. Each step reports
 * what it finds and carries on where it can, so one run shows many problems at once. Events and
 * curves are collected along the way, but the pattern is handed out only if no error was recorded;
 * warnings do not hold it back.
 */
#include "playback/ios/check_ahap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "playback/ios/ios_utilities.h"
#include "playback/ios/pattern_json.h"

namespace vornik::playback::ios {
namespace {

using Kind = PatternJson::Kind;

// A number as a message quotes it: the shortest text that reads back the same.
std::string Quote(double value) {
    char buffer[32];
    // The shortest form of a double fits well within 32 characters, so the "?" is only a fallback.
    // to_chars writes no terminating zero, hence the string is built from the two ends.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Holds the state of a single check. Problems and pattern parts pile up in the two members and are
// moved out at the end, so a Checker is meant for one text.
class Checker {
  public:
    CheckedPattern Check(std::string_view text) {
        const std::optional<PatternJson> root = ParsePatternJson(text, _problems);
        // Without a tree there is nothing to walk, and the result carries only what the parser
        // reported.
        if (root) {
            CheckRoot(*root);
        }
        CheckedPattern checked;
        // Later steps may store stand-by values such as a time of 0 after reporting an error. This
        // test is what keeps such a half-filled pattern from reaching a caller, so anything stored
        // in that way must have been reported as an error and not as a warning.
        if (root && !_problems.HasErrors()) {
            checked.pattern = std::move(_pattern);
        }
        // Taken last, because the error test above still needs the list.
        checked.problems = _problems.Take();
        return checked;
    }

  private:
    // A single call is enough to withhold the whole pattern. Use Warning for input that can still
    // be played after ignoring or adjusting something.
    void Error(const std::string& path, std::string message) {
        _problems.Add({path, Severity::Error, std::move(message)});
    }
    void Warning(const std::string& path, std::string message) {
        _problems.Add({path, Severity::Warning, std::move(message)});
    }

    // Every key of `object` that is not in `known` is reported as ignored.
    void IgnoreUnknownKeys(const PatternJson& object, const std::string& path,
                           std::initializer_list<std::string_view> known) {
        for (const std::string& key : object.keys) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Warning(path + PointerSegment(key), "unknown key (ignored)");
            }
        }
    }

    // Returns false only after reporting the mismatch, so callers can simply stop without adding a
    // message of their own.
    bool Is(const PatternJson& value, Kind kind, std::string_view expected,
            const std::string& path) {
        if (value.kind == kind) {
            return true;
        }
        Error(path, "wrong type: " + std::string(expected) + " expected, found " +
                        std::string(value.KindName()));
        return false;
    }

    // A finite number, or nothing (reported).
    std::optional<double> Number(const PatternJson& value, const std::string& path) {
        if (!Is(value, Kind::Number, "a number", path)) {
            return std::nullopt;
        }
        // Needed before any range check: an infinite value would otherwise be clamped to the
        // maximum with a mere warning.
        if (!std::isfinite(value.number)) {
            Error(path, "not finite (too large for a number)");
            return std::nullopt;
        }
        return value.number;
    }

    // A time in seconds, counted forward from 0; 0 when absent.
    std::optional<double> Time(const PatternJson& owner, std::string_view key,
                               const std::string& path) {
        // The result has three cases: an absent key gives 0, a good value gives itself, and
        // nothing means an error is already recorded. Callers that must tell an absent key from an
        // explicit 0 have to look for the key themselves, as CheckEvent does for the duration.
        const PatternJson* value = owner.Find(key);
        if (value == nullptr) {
            return 0.0;
        }
        const std::string valuePath = path + PointerSegment(key);
        const auto time = Number(*value, valuePath);
        if (time && *time < 0.0) {
            Error(valuePath, "negative time (" + Quote(*time) + ")");
            return std::nullopt;
        }
        return time;
    }

    // The value within the parameter's range; outside it a warning says what it becomes.
    double Clamped(double value, const PatternParameter& parameter, const std::string& path) {
        // For a range of 0..1, a value of 1.5 becomes 1 with a warning, while 1 itself passes
        // silently because both ends belong to the range.
        const double clamped = std::clamp(value, parameter.minimum, parameter.maximum);
        if (clamped != value) {
            Warning(path, std::string(parameter.name) + " " + Quote(value) + " is outside " +
                              Quote(parameter.minimum) + ".." + Quote(parameter.maximum) +
                              " (clamped to " + Quote(clamped) + ")");
        }
        return clamped;
    }

    // The parameter named by owner's ParameterID in `find`'s table, or null (reported).
    const PatternParameter* ParameterId(const PatternJson& owner, const std::string& path,
                                        const PatternParameter* (*find)(std::string_view),
                                        std::string_view kind) {
        // The lookup function decides which names are accepted, so events and curves share this
        // code with different tables. `kind` only words the message.
        const PatternJson* id = owner.Find("ParameterID");
        const std::string idPath = path + "/ParameterID";
        if (id == nullptr) {
            Error(idPath, "missing");
            return nullptr;
        }
        if (!Is(*id, Kind::Text, "a text", idPath)) {
            return nullptr;
        }
        const PatternParameter* parameter = find(id->text);
        if (parameter == nullptr) {
            Error(idPath, "unknown " + std::string(kind) + " \"" + Printable(id->text) + "\"");
        }
        return parameter;
    }

    // ParameterValue of `owner`, clamped to the parameter's range; nothing when it is missing or
    // not a number (reported).
    std::optional<double> ParameterValue(const PatternJson& owner, const std::string& path,
                                         const PatternParameter* parameter) {
        const PatternJson* value = owner.Find("ParameterValue");
        const std::string valuePath = path + "/ParameterValue";
        if (value == nullptr) {
            Error(valuePath, "missing");
            return std::nullopt;
        }
        const auto number = Number(*value, valuePath);
        // The number is checked before the parameter is considered, so a bad value is still
        // reported next to an unknown ParameterID. Without a parameter there is no range to clamp
        // to, and nothing is returned; that error was reported by ParameterId.
        if (!number || parameter == nullptr) {
            return std::nullopt;
        }
        return Clamped(*number, *parameter, valuePath);
    }

    // Makes text from the input fit to quote inside a message.
    static std::string Printable(const std::string& text) {
        // A key segment without its leading "/" escapes control characters the same way.
        return PointerSegment(text).substr(1);
    }

    // The root has the empty path, and every deeper path is built by appending segments to it,
    // such as "/Pattern/0/Event/Time".
    void CheckRoot(const PatternJson& root) {
        if (!Is(root, Kind::Object, "an object", "")) {
            return;
        }
        IgnoreUnknownKeys(root, "", {"Version", "Metadata", "Pattern"});
        if (const PatternJson* version = root.Find("Version")) {
            const auto number = Number(*version, "/Version");
            // Another version is only a warning, and the rest is still read by the rules for
            // version 1. A Version that is not a number is an error.
            if (number && *number != 1.0) {
                Warning("/Version", "version " + Quote(*number) + " (only 1 is known)");
            }
        } else {
            Warning("/Version", "missing (taken as 1)");
        }
        // Free-form: tools put their own keys there (CreatedBy, Description, ...).
        if (const PatternJson* metadata = root.Find("Metadata")) {
            // Only the kind matters here, so the result is not used: a wrong kind is reported by
            // the call itself.
            Is(*metadata, Kind::Object, "an object", "/Metadata");
        }
        const PatternJson* pattern = root.Find("Pattern");
        if (pattern == nullptr) {
            Error("/Pattern", "missing (a pattern is a list of entries)");
        } else if (Is(*pattern, Kind::Array, "an array", "/Pattern")) {
            for (std::size_t i = 0; i < pattern->items.size(); ++i) {
                CheckEntry(pattern->items[i], "/Pattern" + PointerSegment(i));
            }
        }
    }

    void CheckEntry(const PatternJson& entry, const std::string& path) {
        if (!Is(entry, Kind::Object, "an object", path)) {
            return;
        }
        // Counts the recognised members of the entry. Exactly one is allowed: an entry with both
        // an Event and a Parameter reaches 2 and is an error. Each is checked in full before the
        // count is judged, so their own problems are listed too.
        int kinds = 0;
        for (std::size_t i = 0; i < entry.keys.size(); ++i) {
            const std::string& key = entry.keys[i];
            const std::string memberPath = path + PointerSegment(key);
            if (key == "Event") {
                ++kinds;
                // keys and items run in parallel: items[i] is the value of keys[i].
                CheckEvent(entry.items[i], memberPath);
            } else if (key == "Parameter") {
                ++kinds;
                CheckDynamicParameter(entry.items[i], memberPath);
            } else if (key == "ParameterCurve") {
                ++kinds;
                CheckCurve(entry.items[i], memberPath);
            } else {
                Warning(memberPath, "unknown key (ignored)");
            }
        }
        if (kinds == 0) {
            Error(path, "neither an Event, a Parameter nor a ParameterCurve");
        } else if (kinds > 1) {
            Error(path, "more than one Event, Parameter or ParameterCurve in one entry");
        }
    }

    // The type is looked up first, because the duration, waveform and parameter checks depend on
    // it. With a missing or unknown type it stays null, and those checks then skip whatever needs
    // a type but still examine the values.
    void CheckEvent(const PatternJson& event, const std::string& path) {
        if (!Is(event, Kind::Object, "an object", path)) {
            return;
        }
        IgnoreUnknownKeys(
            event, path,
            {"Time", "EventType", "EventDuration", "EventParameters", "EventWaveformPath",
             "EventWaveformUseVolumeEnvelope", "EventWaveformLoopEnabled"});
        LoadedPattern::Event loaded{};
        const auto time = Time(event, "Time", path);
        // The 0 used after a bad time only lets the checks go on; the error already recorded keeps
        // it out of the result.
        loaded.time = time.value_or(0.0);

        const PatternJson* typeValue = event.Find("EventType");
        if (typeValue == nullptr) {
            Error(path + "/EventType", "missing");
        } else if (Is(*typeValue, Kind::Text, "a text", path + "/EventType")) {
            loaded.type = FindEventType(typeValue->text);
            if (loaded.type == nullptr) {
                Error(path + "/EventType",
                      "unknown event type \"" + Printable(typeValue->text) + "\"");
            }
        }
        const bool continuous = loaded.type != nullptr && loaded.type->continuous;
        // Asks for the key itself, since Time returns 0 for an absent one and could not show that
        // a continuous event lacks its duration.
        if (event.Find("EventDuration") != nullptr) {
            const auto duration = Time(event, "EventDuration", path);
            loaded.duration = duration.value_or(0.0);
            // The limit itself is allowed, and only continuous events are held to it. The 30 in
            // the message is written out, so it must change along with the constant.
            if (continuous && duration && *duration > VALUE_MaxContinuousSeconds) {
                Error(path + "/EventDuration",
                      "a continuous event of " + Quote(*duration) + " s (at most 30 s)");
            }
        } else if (continuous) {
            Error(path + "/EventDuration", "missing (a continuous event needs one)");
        }
        CheckWaveform(event, path, loaded.type);

        if (const PatternJson* parameters = event.Find("EventParameters")) {
            const std::string parametersPath = path + "/EventParameters";
            if (Is(*parameters, Kind::Array, "an array", parametersPath)) {
                for (std::size_t i = 0; i < parameters->items.size(); ++i) {
                    // loaded is passed along so the parameter can be matched against the event's
                    // type and appended to it.
                    CheckEventParameter(parameters->items[i], parametersPath + PointerSegment(i),
                                        loaded);
                }
            }
        }
        // Skipped without a type, as an event has no meaning without one. Events keep the order of
        // the text and are not sorted by time.
        if (loaded.type != nullptr) {
            _pattern.events.push_back(std::move(loaded));
        }
    }

    // The keys only an AudioCustom event reads.
    void CheckWaveform(const PatternJson& event, const std::string& path,
                       const PatternEventType* type) {
        const bool custom = type != nullptr && type->name == "AudioCustom";
        // Each row gives a key, the kind it must have and the words for that kind. The first row
        // spells out the tuple type, and the other rows take it from there.
        for (const auto& [key, kind, expected] :
             {std::tuple<std::string_view, Kind, std::string_view>{"EventWaveformPath", Kind::Text,
                                                                   "a text"},
              {"EventWaveformUseVolumeEnvelope", Kind::Boolean, "a boolean"},
              {"EventWaveformLoopEnabled", Kind::Boolean, "a boolean"}}) {
            const PatternJson* value = event.Find(key);
            const std::string valuePath = path + PointerSegment(key);
            if (value == nullptr) {
                if (custom && key == "EventWaveformPath") {
                    Error(valuePath, "missing (an AudioCustom event plays that file)");
                }
                continue;
            }
            // The order of the conditions matters: the kind is checked for every event type, and
            // the warning follows only for a well-formed value. With an unknown type no warning is
            // given, since it cannot be told whether the key applies.
            if (Is(*value, kind, expected, valuePath) && type != nullptr && !custom) {
                Warning(valuePath, "only AudioCustom events read it (ignored)");
            }
        }
    }

    void CheckEventParameter(const PatternJson& entry, const std::string& path,
                             LoadedPattern::Event& event) {
        if (!Is(entry, Kind::Object, "an object", path)) {
            return;
        }
        IgnoreUnknownKeys(entry, path, {"ParameterID", "ParameterValue"});
        // ID and value are both examined before the return below, so an entry with two mistakes
        // reports both at once.
        const PatternParameter* parameter =
            ParameterId(entry, path, &FindEventParameter, "event parameter");
        const auto value = ParameterValue(entry, path, parameter);
        if (parameter == nullptr || !value) {
            return;
        }
        // Compares the value after clamping. Something in between, such as 0.5, draws a warning
        // but is kept as it is.
        if (parameter->name == "Sustained" && *value != 0.0 && *value != 1.0) {
            Warning(path + "/ParameterValue", "Sustained is 0 or 1");
        }
        // A haptic type requires the parameter's haptic flag, any other type its audio flag. A
        // parameter that does not fit is left out of the event, which itself stays valid.
        if (event.type != nullptr && !(event.type->haptic ? parameter->haptic : parameter->audio)) {
            Warning(path + "/ParameterID", std::string(parameter->name) + " does not apply to " +
                                               std::string(event.type->name) + " events (ignored)");
            return;
        }
        event.parameters.push_back({parameter, *value});
    }

    void CheckDynamicParameter(const PatternJson& entry, const std::string& path) {
        if (!Is(entry, Kind::Object, "an object", path)) {
            return;
        }
        IgnoreUnknownKeys(entry, path, {"ParameterID", "Time", "ParameterValue"});
        const PatternParameter* parameter =
            ParameterId(entry, path, &FindDynamicParameter, "dynamic parameter");
        const auto time = Time(entry, "Time", path);
        const auto value = ParameterValue(entry, path, parameter);
        if (parameter != nullptr && time && value) {
            // A single parameter change is stored as a curve with one point at offset 0, so users
            // of the pattern need to handle curves only. A value of 0.4 at Time 2 becomes a curve
            // starting at 2 with the point (0, 0.4).
            _pattern.curves.push_back({parameter, *time, {{0.0, *value}}});
        }
    }

    void CheckCurve(const PatternJson& curve, const std::string& path) {
        if (!Is(curve, Kind::Object, "an object", path)) {
            return;
        }
        IgnoreUnknownKeys(curve, path, {"ParameterID", "Time", "ParameterCurveControlPoints"});
        LoadedPattern::Curve loaded{};
        // May be null after an error. The points are still walked then, so that their times and
        // values are checked as well.
        loaded.parameter = ParameterId(curve, path, &FindDynamicParameter, "curve parameter");
        const auto time = Time(curve, "Time", path);
        loaded.time = time.value_or(0.0);

        const PatternJson* points = curve.Find("ParameterCurveControlPoints");
        const std::string pointsPath = path + "/ParameterCurveControlPoints";
        if (points == nullptr) {
            Error(pointsPath, "missing");
            return;
        }
        if (!Is(*points, Kind::Array, "an array", pointsPath)) {
            return;
        }
        // Only a warning: a longer curve is loaded with all its points.
        if (points->items.size() > iOSUtilities::VALUE_MaxCurvePoints) {
            Warning(pointsPath, std::to_string(points->items.size()) +
                                    " control points (tools split a curve after " +
                                    std::to_string(iOSUtilities::VALUE_MaxCurvePoints) + ")");
        }
        // The greatest time seen so far, empty until the first point with a usable time. Points
        // that are not objects or have a bad time leave it alone.
        std::optional<double> latest;
        for (std::size_t i = 0; i < points->items.size(); ++i) {
            const std::string pointPath = pointsPath + PointerSegment(i);
            const PatternJson& point = points->items[i];
            if (!Is(point, Kind::Object, "an object", pointPath)) {
                continue;
            }
            IgnoreUnknownKeys(point, pointPath, {"Time", "ParameterValue"});
            const auto pointTime = Time(point, "Time", pointPath);
            if (pointTime) {
                // Equal times are allowed, which permits a jump in value; only a step backwards is
                // an error.
                if (latest && *pointTime < *latest) {
                    Error(pointPath + "/Time", "out of time order (" + Quote(*pointTime) +
                                                   " after " + Quote(*latest) + ")");
                }
                // Keeps the maximum and not just the previous time. For 0, 2, 1, 1.5 both 1 and
                // 1.5 are reported against 2; with the previous time alone, 1.5 would seem to be
                // in order after 1.
                latest = std::max(latest.value_or(*pointTime), *pointTime);
            }
            const auto value = ParameterValue(point, pointPath, loaded.parameter);
            // A point is stored only when both halves are good. A dropped point always has an
            // error behind it, so no curve with a gap is handed out.
            if (pointTime && value) {
                loaded.points.push_back({*pointTime, *value});
            }
        }
        if (loaded.parameter != nullptr && time) {
            _pattern.curves.push_back(std::move(loaded));
        }
    }

    ProblemList _problems;
    LoadedPattern _pattern;
};

}  // namespace

CheckedPattern LoadAhap(std::string_view text) {
    // A new Checker for each call, so nothing carries over from one text to the next.
    return Checker().Check(text);
}

std::vector<Problem> CheckAhap(std::string_view text) {
    // Runs the full load and drops the pattern, so a text gets the same problems here as when it
    // is loaded to be played.
    return LoadAhap(text).problems;
}

}  // namespace vornik::playback::ios
