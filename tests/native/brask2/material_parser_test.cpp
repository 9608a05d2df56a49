/*
 * Checks which material texts ParseMaterial accepts and what it says about those it refuses.
 * Accepted texts go through Accept, and the tests then read names, lengths and amplitudes from the
 * material returned. Refused texts are rows of one table, run by a single parameterised test that
 * looks for a fragment of the error. Small builders assemble the JSON so that a case spells out
 * just the curve in question, and two of them generate nested or wide curves to probe both sides
 * of the parser's limits.
 */
#include "native/brask2/material_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace vornik::brask2 {
namespace {

// Uses EXPECT because the ASSERT macros need a function returning void. After a rejection it
// therefore returns null, and callers that read the material must check it first.
std::unique_ptr<const Material> Accept(const std::string& text) {
    ParseResult result = ParseMaterial(text);
    EXPECT_TRUE(result.material) << text << "\n" << result.error;
    return std::move(result.material);
}

// A material with one section, so each case states only the curve it is about.
std::string With(const std::string& section, const std::string& curve) {
    // The curve text goes in as it stands, without quoting, so a case can also pass something that
    // is not a curve, such as an array.
    return R"({"name": "m", ")" + section + R"(": )" + curve + "}";
}

TEST(MaterialParser, ReadsNameAndSectionLengths) {
    const auto material = Accept(R"({
        "version": 1, "name": "wood", "description": "planks",
        "vibration": {"kind": "keyframes", "keys": [[0, 0], [0.25, 1]]},
        "texture": {"kind": "grating", "length": 1.5, "period": 0.1},
        "stiffness": {"kind": "keyframes", "keys": [[0, 0.2], [1, 0.9]]}})");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "wood");
    // Keyframes carry no length of their own here, so the section lasts until its last key at
    // 0.25; the grating's 1.5 is stated in its text.
    EXPECT_FLOAT_EQ(material->VibrationLength(), 0.25f);
    EXPECT_FLOAT_EQ(material->TextureLength(), 1.5f);
}

TEST(MaterialParser, MissingSectionsHaveLengthAndAmplitudeZero) {
    // The name is the one required key. An absent section is no error and reads as zero at every
    // position tried below.
    const auto material = Accept(R"({"name": "silent"})");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->VibrationLength(), 0.0f);
    EXPECT_EQ(material->TextureLength(), 0.0f);
    EXPECT_EQ(material->VibrationAmp(0.0f), 0.0f);
    EXPECT_EQ(material->TextureAmp(0.0f), 0.0f);
    EXPECT_EQ(material->StiffnessAmp(0.5f), 0.0f);
}

TEST(MaterialParser, UnicodeNameIsKept) {
    // The name mixes a two-byte character, ASCII letters and a three-byte one, and must come back
    // byte for byte.
    const auto material = Accept("{\"name\": \"\xC3\xA9pic \xE2\x9C\x93\"}");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "\xC3\xA9pic \xE2\x9C\x93");
}

TEST(MaterialParser, ExplicitLengthOverridesTheNaturalOne) {
    // The last key alone would end the curve at 0.1; the explicit 0.3 stretches the section
    // without moving the keys.
    const auto material = Accept(
        With("vibration", R"({"kind": "keyframes", "keys": [[0, 1], [0.1, 0.5]], "length": 0.3})"));
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->VibrationLength(), 0.3f);
    EXPECT_FLOAT_EQ(material->VibrationAmp(0.2f), 0.5f);  // the last key holds
}

// One row of the table. The label becomes part of the test's name, so it has to be unique and made
// of letters and digits.
struct Rejected {
    const char* label;
    std::string text;
    const char* error;  // a part of the error text
};

class MaterialParserRejects : public testing::TestWithParam<Rejected> {};

// A rejection must give both a null material and a message. Matching just a fragment leaves the
// rest of the wording free to change.
TEST_P(MaterialParserRejects, WithAnErrorNamingTheFault) {
    const ParseResult result = ParseMaterial(GetParam().text);
    EXPECT_FALSE(result.material);
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

// A bare curve without a section around it, so it can stand as a section's value, an envelope or a
// layer.
const std::string kKeys = R"({"kind": "keyframes", "keys": [[0, 0], [0.1, 1]]})";

// An oscillator whose envelope is an oscillator ... `depth` curves deep, keyframes at the bottom.
std::string Nested(int depth) {
    // The loop opens depth - 1 oscillators and the same number of braces closes them, as kKeys
    // brings its own. Nested(1) is kKeys alone and Nested(3) is two oscillators around it. The
    // depth must be at least 1, or the brace count would turn negative before the cast.
    std::string text;
    for (int i = 1; i < depth; ++i) {
        text += R"({"kind": "oscillator", "frequency": 10, "envelope": )";
    }
    return text + kKeys + std::string(static_cast<size_t>(depth - 1), '}');
}

// Layers side by side: `count` curves in all, the layers curve included.
std::string Wide(int count) {
    // Counting starts at 1 because the enclosing layers curve is itself one of the count: Wide(3)
    // holds two keyframe curves. The comma goes before each layer but the first, since the parser
    // refuses stray ones.
    std::string text = R"({"kind": "layers", "layers": [)";
    for (int i = 1; i < count; ++i) {
        text += (i == 1 ? "" : ", ") + kKeys;
    }
    return text + "]}";
}

TEST(MaterialParser, NestingAndCurveCountUpToTheirLimitsAreRead) {
    // Sixteen is the deepest nesting accepted, with the keyframes at the bottom included; the
    // table below has 17 refused.
    EXPECT_TRUE(Accept(With("vibration", Nested(16))));
    // The limit of 1000 includes the layers curve, so this text has 999 layers, and one more is
    // refused in the table.
    EXPECT_TRUE(Accept(With("vibration", Wide(1000))));
}

// Most fragments contain the path to the fault, section first and list indices from 0, so a row
// also checks that the right place is blamed. Number overflow counts as invalid JSON, since 1e999
// does not fit a double. The curve limit holds for the whole material: in the last row the
// vibration uses 600, the texture's own layers curve is number 601 and its layer 0 is 602, so
// layer 399 is number 1001 and is the one named.
INSTANTIATE_TEST_SUITE_P(
    Table, MaterialParserRejects,
    testing::Values(
        Rejected{"Empty", "", "not valid JSON"},
        Rejected{"Truncated", R"({"name": "m", "vibration": {"kind": "keyf)", "not valid JSON"},
        Rejected{"TrailingGarbage", R"({"name": "m"} x)", "not valid JSON"},
        Rejected{"InvalidUtf8", "{\"name\": \"\xE9\"}", "not valid JSON"},
        Rejected{"Overflow", With("vibration", R"({"kind": "keyframes", "keys": [[0, 1e999]]})"),
                 "not valid JSON"},
        Rejected{"NotAnObject", "[1, 2]", "must be an object"},
        Rejected{"NoName", R"({"vibration": )" + kKeys + "}", "name: missing"},
        Rejected{"EmptyName", R"({"name": ""})", "name: must not be empty"},
        Rejected{"NameNotText", R"({"name": 3})", "name: must be a string"},
        Rejected{"UnknownTopKey", R"({"name": "m", "colour": "red"})", "unknown key \"colour\""},
        Rejected{"UnknownVersion", R"({"name": "m", "version": 2})", "version"},
        Rejected{"UnknownKind", With("texture", R"({"kind": "fractal", "length": 1})"),
                 "texture.kind: must be one of"},
        Rejected{"NoKind", With("texture", R"({"length": 1})"), "texture.kind: missing"},
        Rejected{"UnknownCurveKey",
                 With("vibration", R"({"kind": "keyframes", "keys": [[0, 1]], "speed": 2})"),
                 "unknown key \"speed\""},
        Rejected{"OffsetOutsideLayers",
                 With("vibration", R"({"kind": "keyframes", "keys": [[0, 1]], "offset": 2})"),
                 "unknown key \"offset\""},
        Rejected{"NoKeys", With("vibration", R"({"kind": "keyframes", "keys": []})"),
                 "vibration.keys"},
        Rejected{"KeyOfOne", With("vibration", R"({"kind": "keyframes", "keys": [[0]]})"),
                 "vibration.keys[0]"},
        Rejected{"AmplitudeAboveOne",
                 With("vibration", R"({"kind": "keyframes", "keys": [[0, 0], [0.1, 1.01]]})"),
                 "vibration.keys[1].amplitude"},
        Rejected{"AmplitudeNegative",
                 With("vibration", R"({"kind": "keyframes", "keys": [[0, -0.1]]})"),
                 "vibration.keys[0].amplitude"},
        Rejected{"NegativePosition",
                 With("vibration", R"({"kind": "keyframes", "keys": [[-0.1, 0]]})"),
                 "vibration.keys[0].position"},
        Rejected{"Unsorted",
                 With("vibration", R"({"kind": "keyframes", "keys": [[0.2, 0], [0.1, 1]]})"),
                 "sorted"},
        Rejected{"UnknownInterpolation",
                 With("vibration", R"({"kind": "keyframes", "keys": [[0, 0, "bouncy"]]})"),
                 "interpolation: must be one of"},
        Rejected{"NumberAsText", With("vibration", R"({"kind": "keyframes", "keys": [["0", 0]]})"),
                 "must be a number"},
        Rejected{"NegativeLength",
                 With("texture", R"({"kind": "grating", "length": -1, "period": 0.1})"),
                 "texture.length"},
        Rejected{"HugeLength",
                 With("texture", R"({"kind": "grating", "length": 1e9, "period": 0.1})"),
                 "texture.length"},
        Rejected{"GratingWithoutLength", With("texture", R"({"kind": "grating", "period": 0.1})"),
                 "texture.length: missing"},
        Rejected{"ZeroPeriod", With("texture", R"({"kind": "grating", "length": 1, "period": 0})"),
                 "texture.period"},
        Rejected{"DutyAboveOne",
                 With("texture", R"({"kind": "grating", "length": 1, "period": 0.1, "duty": 2})"),
                 "texture.duty"},
        Rejected{"NegativeSeed",
                 With("texture", R"({"kind": "noise", "length": 1, "grain": 0.01, "seed": -1})"),
                 "texture.seed"},
        Rejected{"FractionalSeed",
                 With("texture", R"({"kind": "noise", "length": 1, "grain": 0.01, "seed": 1.5})"),
                 "texture.seed"},
        Rejected{"NoiseMaxBelowMin",
                 With("texture",
                      R"({"kind": "noise", "length": 1, "grain": 0.01, "min": 0.6, "max": 0.5})"),
                 "texture.max"},
        Rejected{"OscillatorWithoutEnvelope",
                 With("vibration", R"({"kind": "oscillator", "frequency": 20})"),
                 "vibration.envelope: missing"},
        Rejected{
            "BadEnvelope",
            With(
                "vibration",
                R"({"kind": "oscillator", "frequency": 20, "envelope": {"kind": "keyframes", "keys": [[0, 2]]}})"),
            "vibration.envelope.keys[0].amplitude"},
        Rejected{"ZeroFrequency",
                 With("vibration",
                      R"({"kind": "oscillator", "frequency": 0, "envelope": )" + kKeys + "}"),
                 "vibration.frequency"},
        Rejected{"NoLayers", With("vibration", R"({"kind": "layers", "layers": []})"),
                 "vibration.layers"},
        Rejected{
            "LayerEndsTooLate",
            With(
                "vibration",
                R"({"kind": "layers", "layers": [{"kind": "keyframes", "keys": [[0, 1], [1, 1]], "offset": 59.5}]})"),
            "vibration.layers[0]"},
        Rejected{"SectionNotAnObject", With("stiffness", "[0, 1]"), "stiffness: must be an object"},
        // Far deeper nesting once overflowed the stack while reading; wider layers made every
        // sample of a 60 s curve walk tens of thousands of curves.
        Rejected{"RepeatedTopKey", R"({"name": "m", "name": "n"})", "\"name\" given twice"},
        Rejected{"RepeatedCurveKey",
                 With("texture", R"({"kind": "grating", "length": 1, "period": 0.1, "length": 2})"),
                 "\"length\" given twice"},
        Rejected{"RepeatedKeyInALayer",
                 With("vibration",
                      R"({"kind": "layers", "layers": [{"kind": "keyframes", "keys": [[0, 1]]},
                          {"kind": "keyframes", "keys": [[0, 1]], "kind": "noise"}]})"),
                 "\"kind\" given twice"},
        Rejected{"NestedTooDeep", With("vibration", Nested(17)), "nested more than 16 deep"},
        Rejected{"NestedTenThousandDeep", With("vibration", Nested(10000)),
                 "nested more than 16 deep"},
        Rejected{"TooManyCurves", With("vibration", Wide(1001)),
                 "more than 1000 curves in one material"},
        Rejected{
            "TooManyCurvesOverSections",
            R"({"name": "m", "vibration": )" + Wide(600) + R"(, "texture": )" + Wide(401) + "}",
            "texture.layers[399]: more than 1000 curves"}),
    [](const testing::TestParamInfo<Rejected>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vornik::brask2
