/*
 * Turns JSON text into a Material or an error message. ParseMaterial reads the text into a JSON
 * tree, Parse checks the top-level object, and ParseCurve looks up a curve's "kind" in the Kinds
 * table and calls that row's function. Oscillators and layers call ParseCurve again for the curves
 * inside them, with one Budget passed by reference through the whole recursion. Fields checks keys
 * and ranges on the way, and a failed check throws Invalid, which unwinds to ParseMaterial.
 */
#include "native/brask2/material_parser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vornik::brask2 {
namespace {

using Json = nlohmann::json;

// Kept apart from Json::exception so that ParseMaterial can pass the message on as it stands,
// without the "not valid JSON" prefix.
class Invalid : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An empty path stands for the top-level object: "name" stays "name" there, while "vibration" and
// "keys" give "vibration.keys".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

template <typename T>
struct Named {
    std::string_view name;
    T value;
};

constexpr Named<Interpolation> kInterpolations[] = {{"step", Interpolation::Step},
                                                    {"linear", Interpolation::Linear},
                                                    {"smooth", Interpolation::Smooth},
                                                    {"cubic", Interpolation::Cubic}};
constexpr Named<RidgeShape> kShapes[] = {{"square", RidgeShape::Square},
                                         {"round", RidgeShape::Round},
                                         {"triangle", RidgeShape::Triangle}};
constexpr Named<Wave> kWaves[] = {{"sine", Wave::Sine},
                                  {"square", Wave::Square},
                                  {"triangle", Wave::Triangle},
                                  {"saw", Wave::Saw}};
constexpr Named<LayerMode> kModes[] = {
    {"max", LayerMode::Max}, {"sum", LayerMode::Sum}, {"product", LayerMode::Product}};

std::string Choices(const auto& table) {
    std::string text;
    for (const auto& entry : table) {
        text += (text.empty() ? "" : ", ") + std::string(entry.name);
    }
    return text;
}

// The JSON writer gives the shortest text that reads back as the same number, so 0.1 appears as
// 0.1, where std::to_string would give 0.100000.
std::string Describe(double value) {
    return Json(value).dump();
}

// Checks a JSON object against the keys it may hold and reads its fields with their ranges.
class Fields {
  public:
    // Keeps a reference to the object, so the JSON tree must outlive this. The allowed list is
    // needed during construction only.
    Fields(const Json& object, std::string path, const std::vector<std::string_view>& allowed)
        : _object(object), _path(std::move(path)) {
        if (!_object.is_object()) {
            throw Invalid(Where() + "must be an object");
        }
        for (const auto& item : _object.items()) {
            // Refusing unknown keys catches a misspelt optional field, which would otherwise be
            // replaced by its default without a word.
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                throw Invalid(Where() + "unknown key \"" + item.key() + "\"");
            }
        }
    }

    bool Has(std::string_view key) const { return _object.contains(key); }
    // Check Has first: an absent key makes at() throw a Json exception, which ParseMaterial would
    // report as invalid JSON.
    const Json& At(std::string_view key) const { return _object.at(key); }
    std::string Path(std::string_view key) const { return Join(_path, key); }

    // Without a fallback the key is required. The fallback is returned unchecked, so the caller
    // must pass one that is already in range.
    double Number(std::string_view key, double minimum, double maximum,
                  std::optional<double> fallback = std::nullopt, bool openMinimum = false) const {
        if (!Has(key)) {
            if (!fallback) {
                throw Invalid(Path(key) + ": missing");
            }
            return *fallback;
        }
        return CheckNumber(At(key), Path(key), minimum, maximum, openMinimum);
    }

    std::string Text(std::string_view key) const {
        if (!Has(key)) {
            throw Invalid(Path(key) + ": missing");
        }
        if (!At(key).is_string()) {
            throw Invalid(Path(key) + ": must be a string");
        }
        return At(key).get<std::string>();
    }

    template <typename T, std::size_t N>
    T Choice(std::string_view key, const Named<T> (&table)[N], std::optional<T> fallback) const {
        if (!Has(key)) {
            if (!fallback) {
                throw Invalid(Path(key) + ": missing");
            }
            return *fallback;
        }
        return ChoiceOf(At(key), Path(key), table);
    }

    // Static because the numbers in a keyframe sit in an array and have no Fields object around
    // them.
    static double CheckNumber(const Json& value, const std::string& path, double minimum,
                              double maximum, bool openMinimum = false) {
        if (!value.is_number()) {
            throw Invalid(path + ": must be a number");
        }
        const double number = value.get<double>();
        // The comparisons are negated so that NaN fails them too. With openMinimum the minimum
        // itself is refused: a period of 0 fails 0 > 0, and the message shows the range as "(0.0,
        // 60.0]".
        const bool low = openMinimum ? !(number > minimum) : !(number >= minimum);
        if (!std::isfinite(number) || low || !(number <= maximum)) {
            throw Invalid(path + ": " + Describe(number) + " is outside " +
                          (openMinimum ? "(" : "[") + Describe(minimum) + ", " + Describe(maximum) +
                          "]");
        }
        return number;
    }

    // Names match exactly, case included. A value that is not a string falls through to the same
    // error as an unknown name.
    template <typename T, std::size_t N>
    static T ChoiceOf(const Json& value, const std::string& path, const Named<T> (&table)[N]) {
        if (value.is_string()) {
            const auto name = value.get<std::string>();
            for (const auto& entry : table) {
                if (entry.name == name) {
                    return entry.value;
                }
            }
        }
        throw Invalid(path + ": must be one of " + Choices(table));
    }

  private:
    std::string Where() const { return _path.empty() ? std::string() : _path + ": "; }

    const Json& _object;
    std::string _path;
};

// What one material may be built of. Parsing and every sample walk the whole tree, so without
// bounds a short text could exhaust the stack (nesting) or make sampling a 60 s curve take
// minutes (thousands of layers). Both limits are far beyond what any useful material needs.
constexpr int kMaxCurveDepth = 16;
// Counts nested curves as well, over all three sections of the material together.
constexpr int kMaxCurves = 1000;

// The curves read so far for one material, and how deeply the current one is nested.
struct Budget {
    // Goes up and down with the recursion, whereas the curve count below only grows.
    int depth = 0;
    int curves = 0;
};

// Declared ahead because ParseOscillator and ParseLayers call it while ParseCurve reaches them
// through the Kinds table. Pass a non-null offset only with inLayer set, since "offset" is
// otherwise an unknown key.
CurvePtr ParseCurve(const Json& json, const std::string& path, bool inLayer, double* offset,
                    Budget& budget);

// Never returns an empty vector, which ParseKeyframes relies on when it takes the last key. A key
// of two elements gets the fallback interpolation.
std::vector<Keyframe> ParseKeys(const Json& keys, const std::string& path, Interpolation fallback) {
    if (!keys.is_array() || keys.empty()) {
        throw Invalid(path + ": must be a non-empty array of [position, amplitude] keys");
    }
    std::vector<Keyframe> result;
    result.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const Json& key = keys[i];
        if (!key.is_array() || key.size() < 2 || key.size() > 3) {
            throw Invalid(
                at + ": must be [position, amplitude] or [position, amplitude, interpolation]");
        }
        Keyframe frame;
        frame.position = Fields::CheckNumber(key[0], at + ".position", 0.0, kMaxCurveLength);
        frame.amplitude = Fields::CheckNumber(key[1], at + ".amplitude", 0.0, 1.0);
        frame.interpolation = key.size() == 3
                                  ? Fields::ChoiceOf(key[2], at + ".interpolation", kInterpolations)
                                  : fallback;
        // Strictly less, so equal positions pass and form a jump: [[0, 0], [1, 1], [1, 0]] is
        // accepted, [[0, 0], [1, 1], [0.5, 0]] is not.
        if (!result.empty() && frame.position < result.back().position) {
            throw Invalid(at + ": keys must be sorted by position (" + Describe(frame.position) +
                          " comes after " + Describe(result.back().position) + ")");
        }
        result.push_back(frame);
    }
    return result;
}

// The optional "length" that every kind accepts; required where a kind has no length of its own.
double LengthOf(const Fields& fields, std::optional<double> natural) {
    // An explicit length wins over the natural one and may be shorter or longer: keys ending at 2
    // with a length of 1.5 give a curve of length 1.5. Zero is accepted.
    return fields.Number("length", 0.0, kMaxCurveLength, natural);
}

// The unused budget keeps the signature equal to that of the other kinds, as the function pointer
// in Kind demands.
CurvePtr ParseKeyframes(const Fields& fields, Budget& /*budget*/) {
    const Interpolation interpolation =
        fields.Choice("interpolation", kInterpolations, std::optional(Interpolation::Linear));
    if (!fields.Has("keys")) {
        throw Invalid(fields.Path("keys") + ": missing");
    }
    std::vector<Keyframe> keys = ParseKeys(fields.At("keys"), fields.Path("keys"), interpolation);
    const double length = LengthOf(fields, keys.back().position);
    return std::make_unique<KeyframeCurve>(std::move(keys), length);
}

CurvePtr ParseGrating(const Fields& fields, Budget& /*budget*/) {
    Grating grating;
    grating.period = fields.Number("period", 0.0, kMaxCurveLength, std::nullopt, true);
    grating.duty = fields.Number("duty", 0.0, 1.0, 0.5);
    grating.amplitude = fields.Number("amplitude", 0.0, 1.0, 1.0);
    // Not compared with amplitude, so a ridge may also be weaker than the surface around it.
    grating.low = fields.Number("low", 0.0, 1.0, 0.0);
    grating.phase = fields.Number("phase", 0.0, 1.0, 0.0);
    grating.shape = fields.Choice("shape", kShapes, std::optional(RidgeShape::Square));
    // A repeating pattern has no natural end, so the missing fallback makes "length" required
    // here, as it does for noise.
    return std::make_unique<GratingCurve>(grating, LengthOf(fields, std::nullopt));
}

CurvePtr ParseNoise(const Fields& fields, Budget& /*budget*/) {
    Noise noise;
    noise.grain = fields.Number("grain", 0.0, kMaxCurveLength, std::nullopt, true);
    if (fields.Has("seed")) {
        const Json& seed = fields.At("seed");
        // The seed bypasses Number because a double holds whole numbers exactly only up to 2^53,
        // while a seed may use all 64 bits. The reader stores -1 as a signed integer and 1e3 as a
        // float, so both are refused.
        if (!seed.is_number_integer() || seed.is_number_float() ||
            (!seed.is_number_unsigned() && seed.get<std::int64_t>() < 0)) {
            throw Invalid(fields.Path("seed") + ": must be a whole number of 0 or more");
        }
        noise.seed = seed.get<std::uint64_t>();
    }
    noise.minimum = fields.Number("min", 0.0, 1.0, 0.0);
    noise.maximum = fields.Number("max", 0.0, 1.0, 1.0);
    // Equal bounds are allowed. Giving just one of the two always passes, because the other
    // defaults to its end of 0..1.
    if (noise.maximum < noise.minimum) {
        throw Invalid(fields.Path("max") + ": must not be below min");
    }
    noise.density = fields.Number("density", 0.0, 1.0, 1.0);
    noise.interpolation =
        fields.Choice("interpolation", kInterpolations, std::optional(Interpolation::Step));
    return std::make_unique<NoiseCurve>(noise, LengthOf(fields, std::nullopt));
}

CurvePtr ParseOscillator(const Fields& fields, Budget& budget) {
    if (!fields.Has("envelope")) {
        throw Invalid(fields.Path("envelope") + ": missing");
    }
    // Parsed with inLayer false, so an envelope that carries an "offset" is rejected. It comes
    // first because its length is the default for the whole oscillator.
    CurvePtr envelope =
        ParseCurve(fields.At("envelope"), fields.Path("envelope"), false, nullptr, budget);
    Oscillator oscillator;
    oscillator.frequency = fields.Number("frequency", 0.0, kMaxFrequency, std::nullopt, true);
    // Without "to" the end frequency equals the start, so there is no sweep. Unlike the start, the
    // end may be 0.
    oscillator.endFrequency = fields.Number("to", 0.0, kMaxFrequency, oscillator.frequency);
    oscillator.wave = fields.Choice("wave", kWaves, std::optional(Wave::Sine));
    oscillator.depth = fields.Number("depth", 0.0, 1.0, 1.0);
    oscillator.phase = fields.Number("phase", 0.0, 1.0, 0.0);
    const double length = LengthOf(fields, envelope->Length());
    return std::make_unique<OscillatorCurve>(std::move(envelope), oscillator, length);
}

CurvePtr ParseLayers(const Fields& fields, Budget& budget) {
    const LayerMode mode = fields.Choice("mode", kModes, std::optional(LayerMode::Max));
    if (!fields.Has("layers") || !fields.At("layers").is_array() || fields.At("layers").empty()) {
        throw Invalid(fields.Path("layers") + ": must be a non-empty array of curves");
    }
    std::vector<Layer> layers;
    double end = 0.0;
    const Json& items = fields.At("layers");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string at = fields.Path("layers") + "[" + std::to_string(i) + "]";
        Layer layer;
        layer.curve = ParseCurve(items[i], at, true, &layer.offset, budget);
        // The natural length is the furthest end of any layer: one at 0 with length 1 and one at
        // 0.5 with length 2 give 2.5.
        end = std::max(end, layer.offset + layer.curve->Length());
        // An offset and a length can each be in range and still add up to too much, such as 40 +
        // 30 = 70. This holds even when an explicit "length" would cut the result short.
        if (end > kMaxCurveLength) {
            throw Invalid(at + ": ends at " + Describe(end) + ", beyond " +
                          Describe(kMaxCurveLength));
        }
        layers.push_back(std::move(layer));
    }
    return std::make_unique<LayerCurve>(std::move(layers), mode, LengthOf(fields, end));
}

// A key that parse reads must also be listed in keys, or ParseCurve refuses it before parse runs.
struct Kind {
    std::string_view name;
    std::vector<std::string_view> keys;  // besides "kind", "length" and, in a layer, "offset"
    CurvePtr (*parse)(const Fields&, Budget&);
};

// Built on the first call and shared afterwards. The order of the rows is the order of names in
// the "must be one of" message.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"keyframes", {"keys", "interpolation"}, ParseKeyframes},
        {"grating", {"period", "duty", "amplitude", "low", "phase", "shape"}, ParseGrating},
        {"noise", {"grain", "seed", "min", "max", "density", "interpolation"}, ParseNoise},
        {"oscillator", {"envelope", "frequency", "to", "wave", "depth", "phase"}, ParseOscillator},
        {"layers", {"mode", "layers"}, ParseLayers},
    };
    return kinds;
}

// A curve object; inside "layers" it may also carry the "offset" where it starts.
CurvePtr ParseCurve(const Json& json, const std::string& path, bool inLayer, double* offset,
                    Budget& budget) {
    // Fields would catch this too, but contains() is false for a non-object, so the error would
    // wrongly speak of a missing "kind".
    if (!json.is_object()) {
        throw Invalid(path + ": must be an object");
    }
    // The depth is the number of enclosing curves: a section's own curve sees 0, the sixteenth
    // level sees 15 and passes, the seventeenth sees 16 and is refused.
    if (budget.depth >= kMaxCurveDepth) {
        throw Invalid(path + ": curves nested more than " + std::to_string(kMaxCurveDepth) +
                      " deep");
    }
    // Counted before the test, so the 1000th curve passes and the 1001st fails.
    if (++budget.curves > kMaxCurves) {
        throw Invalid(path + ": more than " + std::to_string(kMaxCurves) +
                      " curves in one material");
    }
    if (!json.contains("kind")) {
        throw Invalid(path + ".kind: missing");
    }
    const Json& kindName = json.at("kind");
    const auto& kinds = Kinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& candidate) {
        // The type test must come first, as get on a non-string throws a Json exception.
        return kindName.is_string() && kindName.get<std::string>() == candidate.name;
    });
    if (kind == kinds.end()) {
        std::string names;
        for (const Kind& candidate : kinds) {
            names += (names.empty() ? "" : ", ") + std::string(candidate.name);
        }
        throw Invalid(path + ".kind: must be one of " + names);
    }
    // A copy, because the table row is shared by later curves and must not gain "offset".
    std::vector<std::string_view> allowed = kind->keys;
    allowed.insert(allowed.end(), {"kind", "length"});
    if (inLayer) {
        allowed.push_back("offset");
    }
    const Fields fields(json, path, allowed);
    if (offset) {
        *offset = fields.Number("offset", 0.0, kMaxCurveLength, 0.0);
    }
    // A throw from parse skips the decrement, which does not matter because the Budget is
    // abandoned with the whole material.
    ++budget.depth;
    CurvePtr curve = kind->parse(fields, budget);
    --budget.depth;
    return curve;
}

Material Parse(const Json& json) {
    const Fields fields(json, "",
                        {"version", "name", "description", "vibration", "texture", "stiffness"});
    // The version may be left out. 1.0 is refused, since the reader stores it as a float.
    if (fields.Has("version") && !(fields.At("version").is_number_integer() &&
                                   fields.At("version").get<std::int64_t>() == 1)) {
        throw Invalid("version: only version 1 is known");
    }
    Material material;
    material.name = fields.Text("name");
    if (material.name.empty()) {
        throw Invalid("name: must not be empty");
    }
    // Checked for being a string, then dropped: Material has no place for it.
    if (fields.Has("description")) {
        (void)fields.Text("description");
    }
    // One budget for all sections, so 400, 400 and 300 curves are too many together.
    Budget budget;
    // An absent section gives a null curve. One written as null counts as present and fails as not
    // being an object.
    auto section = [&](std::string_view key) -> CurvePtr {
        return fields.Has(key)
                   ? ParseCurve(fields.At(key), std::string(key), false, nullptr, budget)
                   : nullptr;
    };
    material.vibration = section("vibration");
    material.texture = section("texture");
    material.stiffness = section("stiffness");
    return material;
}

}  // namespace

ParseResult ParseMaterial(std::string_view text) {
    ParseResult result;
    try {
        // The JSON reader keeps the last of two equal keys; a material would then play one of
        // its author's values and silently drop the other, so a repeated key is refused.
        std::vector<std::set<std::string>> open;
        // Keeps one set of keys for each object still open, so "kind" may recur in a nested curve
        // but not within the same object. An object's set is dropped when it closes, and returning
        // true keeps each value in the tree.
        const Json::parser_callback_t noRepeats = [&](int, Json::parse_event_t event,
                                                      Json& parsed) {
            if (event == Json::parse_event_t::object_start) {
                open.emplace_back();
            } else if (event == Json::parse_event_t::object_end && !open.empty()) {
                open.pop_back();
            } else if (event == Json::parse_event_t::key && !open.empty() &&
                       !open.back().insert(parsed.get<std::string>()).second) {
                throw Invalid("key " + parsed.dump() + " given twice in one object");
            }
            return true;
        };
        const Json json = Json::parse(text, noRepeats);
        // Assigned only after Parse has returned, so material stays null whenever error is set.
        result.material = std::make_unique<const Material>(Parse(json));
    } catch (const Invalid& error) {
        result.error = error.what();
    } catch (const Json::exception& error) {
        result.error = std::string("not valid JSON: ") + error.what();
    }
    return result;
}

}  // namespace vornik::brask2
