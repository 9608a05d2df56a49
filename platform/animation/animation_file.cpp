/*
 * Turns JSON into clips and controllers and stops at the first thing that does not fit by throwing
 * AnimationFileError. Small helpers each check one kind of value, and a `where` path grows as
 * parsing descends, so a message points at the exact entry. A load reads the file, parses its text
 * and hands the document, with the file's display name as the first `where`, to the matching parse
 * function. A controller sends the clips inside its states through the same clip parser. Its
 * parameters and states are read before the default state and the transitions, which look names up
 * in them.
 */
#include "platform/animation/animation_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files/read_file.h"
#include "platform/scene_data/json_text.h"

namespace vornik::animation {

namespace {

using nlohmann::json;

// Never returns, which lets Argument and Property end in a call to it without a return value after
// it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw AnimationFileError(where + ": " + what);
}

// The reference points into the object passed in, so that object must outlive it. A member that is
// present but null counts as found; the type check its value goes through next refuses it.
const json& Member(const json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(where, std::string("\"") + key + "\" is missing");
    }
    return *found;
}

// A value as a message quotes it: a long string or a large list is cut short.
std::string Shown(const json& value) {
    // Counted in bytes of the dumped text, quotes and brackets included: 60 are shown whole, while
    // 61 are cut to the first 60 and gain three dots.
    constexpr std::size_t kShown = 60;
    std::string text = value.dump();
    if (text.size() > kShown) {
        text = text.substr(0, kShown) + "...";
    }
    return text;
}

// Every member an object of that kind may have: a misspelt key would otherwise be dropped
// without a word, and a file of the other kind would read as an empty one.
void OnlyKeys(const json& object, std::initializer_list<std::string_view> keys, const char* what,
              const std::string& where) {
    // Callers make sure they hold an object first. The bad key becomes part of the position:
    // "proprty" in the first curve gives "found.json.curves[0].proprty: unknown key (a curve has
    // path, property, keys)".
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (std::string_view name : keys) {
                known += (known.empty() ? "" : ", ") + std::string(name);
            }
            Fail(where + "." + key, "unknown key (" + std::string(what) + " has " + known + ")");
        }
    }
}

// Takes whole numbers as well as fractions, so a file may write 1 where a float is meant.
float Number(const json& value, const std::string& where) {
    if (!value.is_number()) {
        Fail(where, "expected a number, found " + Shown(value));
    }
    // Checked as a double: converting one beyond the float range is undefined.
    const double number = value.get<double>();
    // The test is a negated <= so that a NaN, for which the comparison is false, is refused too.
    // 1e39 is an ordinary double but lies above the float maximum of about 3.4e38, so it fails
    // here.
    if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
        Fail(where, "expected a finite number, found " + Shown(value));
    }
    return static_cast<float>(number);
}

std::string Text(const json& value, const std::string& where) {
    if (!value.is_string()) {
        Fail(where, "expected a string, found " + Shown(value));
    }
    return value.get<std::string>();
}

// Numbers do not stand in for booleans: 0 and 1 are refused.
bool Flag(const json& value, const std::string& where) {
    if (!value.is_boolean()) {
        Fail(where, "expected true or false, found " + Shown(value));
    }
    return value.get<bool>();
}

// Exactly three numbers. A bad component is reported at the position of the whole vector, and the
// message quotes the component itself.
glm::vec3 Vector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) {
        Fail(where, "expected [x, y, z], found " + Shown(value));
    }
    return {Number(value[0], where), Number(value[1], where), Number(value[2], where)};
}

// An entry of a list that must be an object; `what` names it in the message ("a state").
const json& Entry(const json& value, const char* what, const std::string& where) {
    if (!value.is_object()) {
        Fail(where, std::string(what) + " is an object {...}, found " + Shown(value));
    }
    return value;
}

// A missing list reads as an empty one, so callers loop over the result without asking whether the
// key was there. The empty array is static because a reference to it is returned. A key that is
// present but null is not an array and fails.
const json& List(const json& object, const char* key, const std::string& where) {
    static const json empty = json::array();
    const auto found = object.find(key);
    if (found == object.end()) {
        return empty;
    }
    if (!found->is_array()) {
        Fail(where + "." + key, "expected a list [...], found " + Shown(*found));
    }
    return *found;
}

// The type written in the JSON decides the type the argument holds: true gives a bool, 3 an int,
// 3.0 a float and "3" a string. Integers must be tested before is_number, which is true for them
// too and would turn them into floats.
EventArgument Argument(const json& value, const std::string& where) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // The library stores integers either as unsigned or as signed 64-bit values, so each kind is
    // compared in its own type. 2147483647 passes and 2147483648 fails.
    if (value.is_number_integer()) {
        // Read wide first: get<int> would wrap a value beyond the range silently.
        if (value.is_number_unsigned()
                ? value.get<std::uint64_t>() >
                      static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : (value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                   value.get<std::int64_t>() > std::numeric_limits<int>::max())) {
            Fail(where, "a whole-number argument fits in 32 bits, found " + Shown(value));
        }
        return value.get<int>();
    }
    // Reached by values stored as floating point: 0.5 or 1e3, and also an integer too large for 64
    // bits, which the JSON parser keeps as a double.
    if (value.is_number()) {
        return Number(value, where);
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    Fail(where, "an event argument is a bool, a number or a string, found " + Shown(value));
}

// The match is exact, case included: "Position" is refused.
TransformProperty Property(const json& value, const std::string& where) {
    const std::string name = Text(value, where);
    if (name == "position") {
        return TransformProperty::Position;
    }
    if (name == "rotation") {
        return TransformProperty::Rotation;
    }
    if (name == "scale") {
        return TransformProperty::Scale;
    }
    Fail(where, "\"" + name + "\" is not position, rotation or scale");
}

// Transitions and the default state hold indexes, not names, so the controller's states must all
// be in place before this is called.
int StateIndex(const AnimatorController& controller, const json& value, const std::string& where) {
    const std::string name = Text(value, where);
    const int index = controller.FindState(name);
    if (index < 0) {
        Fail(where, "no state is named \"" + name + "\"");
    }
    return index;
}

// Unreadable files and text that is not JSON both end in AnimationFileError, with the display name
// in front as in the parse errors. The size limit is handed to the reader.
json ReadFile(const std::filesystem::path& file) {
    const files::ReadResult read = files::ReadFile(file, kMaxAnimationFileBytes);
    if (!read) {
        throw AnimationFileError(files::DisplayName(file) +
                                 ": cannot be read: " + read.error->Describe());
    }
    std::string error;
    std::optional<json> document = scene_data::ParseJsonText(read.contents, error);
    if (!document) {
        throw AnimationFileError(files::DisplayName(file) + ": not JSON: " + error);
    }
    // Moves the document out of the local optional; returning *document alone would copy the whole
    // tree.
    return std::move(*document);
}

}  // namespace

AnimationClip ParseAnimationClip(const json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where, "a clip is an object {...}");
    }
    OnlyKeys(value, {"name", "length", "loop", "curves", "events"}, "a clip", where);
    AnimationClip clip;
    // operator[] on a const json does not check that the key exists, so contains() is asked first
    // here and for the optional members read the same way below.
    clip.name = value.contains("name") ? Text(value["name"], where + ".name") : "";
    clip.length = Number(Member(value, "length", where), where + ".length");
    // Zero is allowed, which leaves 0 as the only time an event of such a clip can have.
    if (clip.length < 0) {
        Fail(where + ".length", "a length is 0 or more seconds, found " + value["length"].dump());
    }
    clip.loop = value.contains("loop") && Flag(value["loop"], where + ".loop");
    const json& curves = List(value, "curves", where);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string at = where + ".curves[" + std::to_string(i) + "]";
        const json& entry = curves[i];
        if (!entry.is_object()) {
            Fail(at, "a curve is an object {...}");
        }
        OnlyKeys(entry, {"path", "property", "keys"}, "a curve", at);
        TransformCurve curve;
        curve.path = entry.contains("path") ? Text(entry["path"], at + ".path") : "";
        curve.property = Property(Member(entry, "property", at), at + ".property");
        const json& keys = List(entry, "keys", at);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string keyAt = at + ".keys[" + std::to_string(k) + "]";
            // Checks only the outer pair. Number and Vector then check the time and the value, and
            // report under the same key position, such as "found.json.curves[0].keys[1]".
            if (!keys[k].is_array() || keys[k].size() != 2) {
                Fail(keyAt, "a key is [time, [x, y, z]]");
            }
            curve.keys.push_back({Number(keys[k][0], keyAt), Vector(keys[k][1], keyAt)});
        }
        // Keys may be written in any order and ascend in time from here on. The sort is stable so
        // that keys sharing a time keep their file order: times 0.5 (a), 0 (b), 0.5 (c) become b,
        // a, c.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        clip.curves.push_back(std::move(curve));
    }
    const json& events = List(value, "events", where);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = where + ".events[" + std::to_string(i) + "]";
        if (!events[i].is_object()) {
            Fail(at, "an event is an object {...}");
        }
        OnlyKeys(events[i], {"time", "function", "argument"}, "an event", at);
        AnimationEvent event;
        // Both ends of the range count as inside: in a clip of length 0.5, events at 0 and at 0.5
        // pass and one at 0.6 is refused.
        event.time = Number(Member(events[i], "time", at), at + ".time");
        // The playhead passes times from 0 to the length only: an event outside would never fire.
        if (event.time < 0 || event.time > clip.length) {
            Fail(at + ".time", "an event's time is within the clip's 0.." + value["length"].dump() +
                                   " seconds, found " + events[i]["time"].dump());
        }
        event.functionName = Text(Member(events[i], "function", at), at + ".function");
        if (events[i].contains("argument")) {
            event.argument = Argument(events[i]["argument"], at + ".argument");
        }
        clip.events.push_back(std::move(event));
    }
    return clip;
}

AnimatorController ParseAnimatorController(const json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where, "a controller is an object {...}");
    }
    OnlyKeys(value, {"name", "parameters", "states", "defaultState", "transitions"}, "a controller",
             where);
    AnimatorController controller;
    controller.name = value.contains("name") ? Text(value["name"], where + ".name") : "";
    const json& parameters = List(value, "parameters", where);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = where + ".parameters[" + std::to_string(i) + "]";
        Entry(parameters[i], "a parameter", at);
        OnlyKeys(parameters[i], {"name", "default"}, "a parameter", at);
        AnimatorParameter parameter;
        parameter.name = Text(Member(parameters[i], "name", at), at + ".name");
        if (parameters[i].contains("default")) {
            parameter.defaultValue = Flag(parameters[i]["default"], at + ".default");
        }
        controller.parameters.push_back(std::move(parameter));
    }
    // FindState sees only the states already added, so of two entries with one name the second is
    // the one reported.
    const json& states = List(value, "states", where);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = where + ".states[" + std::to_string(i) + "]";
        Entry(states[i], "a state", at);
        OnlyKeys(states[i], {"name", "clip", "speed"}, "a state", at);
        AnimatorState state;
        state.name = Text(Member(states[i], "name", at), at + ".name");
        // Transitions name states; a second state of a name could never be reached.
        if (controller.FindState(state.name) >= 0) {
            Fail(at + ".name", "\"" + state.name + "\" is already the name of a state");
        }
        // A state may have no clip. Its pointer then stays null, and Animator::Step has nothing to
        // pose or send for it.
        if (states[i].contains("clip")) {
            // The clip's position continues the state's, so a mistake inside it reads like
            // "runner.json.states[0].clip.length: ...".
            state.clip = std::make_shared<const AnimationClip>(
                ParseAnimationClip(states[i]["clip"], at + ".clip"));
        }
        if (states[i].contains("speed")) {
            state.speed = Number(states[i]["speed"], at + ".speed");
        }
        controller.states.push_back(std::move(state));
    }
    if (value.contains("defaultState")) {
        controller.defaultState =
            StateIndex(controller, value["defaultState"], where + ".defaultState");
    }
    const json& transitions = List(value, "transitions", where);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = where + ".transitions[" + std::to_string(i) + "]";
        const json& entry = Entry(transitions[i], "a transition", at);
        OnlyKeys(entry, {"from", "to", "conditions", "exitTime"}, "a transition", at);
        AnimatorTransition transition;
        const json& from = Member(entry, "from", at);
        // "any" is tested before the lookup, so in `from` it never means a state, even if one has
        // that name. In `to` it has no special meaning and is looked up like other names.
        transition.from = from == "any" ? AnimatorTransition::kAnyState
                                        : StateIndex(controller, from, at + ".from");
        transition.to = StateIndex(controller, Member(entry, "to", at), at + ".to");
        // Without conditions the list is empty and Animator::ConditionsHold is true for it, so
        // only the exit time, if given, holds the transition back.
        const json& conditions = List(entry, "conditions", at);
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            const std::string conditionAt = at + ".conditions[" + std::to_string(c) + "]";
            Entry(conditions[c], "a condition", conditionAt);
            OnlyKeys(conditions[c], {"parameter", "value"}, "a condition", conditionAt);
            TransitionCondition condition;
            condition.parameter =
                Text(Member(conditions[c], "parameter", conditionAt), conditionAt + ".parameter");
            // Checked here rather than left to Problem(), so the message says which condition.
            if (std::none_of(
                    controller.parameters.begin(), controller.parameters.end(),
                    [&](const AnimatorParameter& p) { return p.name == condition.parameter; })) {
                Fail(conditionAt + ".parameter",
                     "no parameter is named \"" + condition.parameter + "\"");
            }
            if (conditions[c].contains("value")) {
                condition.value = Flag(conditions[c]["value"], conditionAt + ".value");
            }
            transition.conditions.push_back(std::move(condition));
        }
        // The presence of the key turns the exit time on, not its value: an exitTime of 0 sets the
        // flag too.
        if (entry.contains("exitTime")) {
            transition.hasExitTime = true;
            transition.exitTime = Number(entry["exitTime"], at + ".exitTime");
        }
        controller.transitions.push_back(std::move(transition));
    }
    // The controller's own check of itself as a whole, made once everything is in place. Its
    // message carries only the source name as position. Animator::SetController asks the same
    // question, since a controller can also be built without a file.
    if (const std::string problem = controller.Problem(); !problem.empty()) {
        Fail(where, problem);
    }
    return controller;
}

// Each call reads the file again and returns a clip of its own; nothing is cached here.
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::filesystem::path& file) {
    return std::make_shared<const AnimationClip>(
        ParseAnimationClip(ReadFile(file), files::DisplayName(file)));
}

// The clips inside the states are owned by the returned controller, so holding this one pointer
// keeps them alive as well.
std::shared_ptr<const AnimatorController> LoadAnimatorController(
    const std::filesystem::path& file) {
    return std::make_shared<const AnimatorController>(
        ParseAnimatorController(ReadFile(file), files::DisplayName(file)));
}

}  // namespace vornik::animation
