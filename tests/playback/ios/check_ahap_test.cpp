#include "playback/ios/check_ahap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "playback/ios/ios_utilities.h"

namespace vornik::playback::ios {
namespace {

std::vector<std::string> Lines(const std::vector<Problem>& problems) {
    std::vector<std::string> lines;
    for (const auto& problem : problems) {
        lines.push_back(ToString(problem));
    }
    return lines;
}

std::string InPattern(const std::string& entries) {
    return R"({"Version": 1, "Pattern": [)" + entries + "]}";
}

std::string Curve(const std::string& points) {
    return R"({"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 0, )"
           R"("ParameterCurveControlPoints": [)" +
           points + "]}}";
}

TEST(CheckAhapTest, AcceptsWhatTheWriterWritesAndTheShippedPatterns) {
    std::vector<float> buffer;
    for (int i = 0; i < 40; ++i) {
        buffer.push_back(static_cast<float>(i % 11) / 10.0F);
    }
    EXPECT_EQ(Lines(CheckAhap(*iOSUtilities::BufferToAHAP(buffer, 1.0F, 0.2F, 0.005F))),
              std::vector<std::string>{});
    EXPECT_EQ(Lines(CheckAhap(*iOSUtilities::BufferToAHAP(std::vector<float>{}, 0, 30, 0.005F))),
              std::vector<std::string>{});

    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORNIK_SOURCE_DIR "/assets/raw")) {
        if (entry.path().extension() != ".ahap") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(Lines(CheckAhap(text)), std::vector<std::string>{}) << entry.path();
        ++shipped;
    }
    EXPECT_GT(shipped, 0);
}

TEST(CheckAhapTest, AcceptsOptionalPartsTheWriterLeavesOut) {
    EXPECT_EQ(Lines(CheckAhap(R"({"Version": 1.0, "Metadata": {"Project": "p", "Created": "c",
        "Description": "d"}, "Pattern": [
        {"Event": {"Time": 0.5, "EventType": "HapticTransient"}},
        {"Event": {"Time": 1, "EventType": "HapticContinuous", "EventDuration": 30}},
        {"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 1,
            "ParameterCurveControlPoints": []}}]})")),
              std::vector<std::string>{});
    EXPECT_EQ(Lines(CheckAhap(R"({"Version": 1, "Pattern": []})")), std::vector<std::string>{});
}

struct BrokenCase {
    const char* name;
    std::string text;
    std::vector<std::string> problems;
};

TEST(CheckAhapTest, ReportsEveryProblemWithItsPath) {
    std::string seventeen;
    for (int i = 0; i < 17; ++i) {
        seventeen += (i > 0 ? ", " : "");
        seventeen += R"({"Time": )" + std::to_string(i) + R"(, "ParameterValue": 0.5})";
    }
    const BrokenCase cases[] = {
        {"root not an object", "[1]", {"not an object"}},
        {"nothing required", "{}", {"/Version: missing", "/Pattern: missing"}},
        {"unknown top-level key",
         R"({"Version": 1, "Pattern": [], "Extra": 0})",
         {"/Extra: unknown key"}},
        {"version",
         R"({"Version": "1", "Pattern": {}})",
         {"/Version: not a number", "/Pattern: not an array"}},
        {"other version",
         R"({"Version": 2, "Pattern": []})",
         {"/Version: unsupported version (only 1 is known)"}},
        {"metadata",
         R"({"Version": 1, "Metadata": {"Project": 5, "Author": "x"}, "Pattern": []})",
         {"/Metadata/Author: unknown key", "/Metadata/Project: not a text"}},
        {"entry of no known kind",
         InPattern(R"({"Parameter": {}}, 3)"),
         {"/Pattern/0/Parameter: unknown key", "/Pattern/0: neither an Event nor a ParameterCurve",
          "/Pattern/1: not an object"}},
        {"two kinds in one entry",
         InPattern(R"({"Event": {"Time": 0, "EventType": "HapticTransient"}, )" +
                   Curve(R"({"Time": 0, "ParameterValue": 1})").substr(1)),
         {"/Pattern/0: more than one Event or ParameterCurve in one entry"}},
        {"event fields",
         InPattern(R"({"Event": {"Time": -1, "EventType": "HapticBuzz", "a/b~": 1}})"),
         {"/Pattern/0/Event/a~1b~0: unknown key", "/Pattern/0/Event/Time: negative",
          "/Pattern/0/Event/EventType: unknown event type \"HapticBuzz\""}},
        {"continuous event without duration",
         InPattern(R"({"Event": {"EventType": "HapticContinuous"}})"),
         {"/Pattern/0/Event/Time: missing", "/Pattern/0/Event/EventDuration: missing"}},
        {"continuous event over 30 s",
         InPattern(R"({"Event": {"Time": 0, "EventType": "HapticContinuous",)"
                   R"( "EventDuration": 30.5}})"),
         {"/Pattern/0/Event/EventDuration: continuous event longer than 30 s"}},
        {"event parameters",
         InPattern(R"({"Event": {"Time": 0, "EventType": "HapticTransient", "EventParameters": [)"
                   R"({"ParameterID": "HapticIntensity", "ParameterValue": 1.5},)"
                   R"({"ParameterID": "HapticIntensityControl", "ParameterValue": true},)"
                   R"({"ParameterValue": -0.1}, 7]}})"),
         {"/Pattern/0/Event/EventParameters/0/ParameterValue: out of range 0..1",
          "/Pattern/0/Event/EventParameters/1/ParameterID: unknown event parameter "
          "\"HapticIntensityControl\"",
          "/Pattern/0/Event/EventParameters/1/ParameterValue: not a number",
          "/Pattern/0/Event/EventParameters/2/ParameterID: missing",
          "/Pattern/0/Event/EventParameters/2/ParameterValue: out of range 0..1",
          "/Pattern/0/Event/EventParameters/3: not an object"}},
        {"curve fields",
         InPattern(R"({"ParameterCurve": {"ParameterID": "HapticSharpness", "Time": -0.5,)"
                   R"( "ParameterCurveControlPoints": 1, "Shape": 0}})"),
         {"/Pattern/0/ParameterCurve/Shape: unknown key",
          "/Pattern/0/ParameterCurve/ParameterID: unknown curve parameter \"HapticSharpness\"",
          "/Pattern/0/ParameterCurve/Time: negative",
          "/Pattern/0/ParameterCurve/ParameterCurveControlPoints: not an array"}},
        {"control points out of order",
         InPattern(
             Curve(R"({"Time": 0, "ParameterValue": 0}, {"Time": 0.2, "ParameterValue": 1},)"
                   R"( {"Time": 0.1, "ParameterValue": 1}, {"Time": 0.2, "ParameterValue": 1},)"
                   R"( {"Time": 0.3, "ParameterValue": 1})")),
         {"/Pattern/0/ParameterCurve/ParameterCurveControlPoints/2/Time: not increasing",
          "/Pattern/0/ParameterCurve/ParameterCurveControlPoints/3/Time: not increasing"}},
        {"control point fields",
         InPattern(Curve(R"({"Time": -1, "ParameterValue": 2, "Ease": 1}, {"ParameterValue": 0})")),
         {"/Pattern/0/ParameterCurve/ParameterCurveControlPoints/0/Ease: unknown key",
          "/Pattern/0/ParameterCurve/ParameterCurveControlPoints/0/Time: negative",
          "/Pattern/0/ParameterCurve/ParameterCurveControlPoints/0/ParameterValue: out of range "
          "0..1",
          "/Pattern/0/ParameterCurve/ParameterCurveControlPoints/1/Time: missing"}},
        {"seventeen control points",
         InPattern(Curve(seventeen)),
         {"/Pattern/0/ParameterCurve/ParameterCurveControlPoints: more than 16 control points "
          "(17)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(CheckAhap(c.text)), c.problems) << c.name;
    }
}

TEST(CheckAhapTest, UnreadableJsonIsOneProblemAndNeverAThrow) {
    const std::string deep(100000, '[');  // unclosed

    for (const std::string& text : {std::string(), std::string("{\"Version\": 1,"),
                                    std::string("{\"Version\": 1e999, \"Pattern\": []}"), deep}) {
        const auto problems = CheckAhap(text);
        ASSERT_EQ(problems.size(), 1U) << text.substr(0, 40);
        EXPECT_EQ(problems[0].path, "");
        EXPECT_TRUE(problems[0].message.starts_with("not valid JSON: ")) << problems[0].message;
    }
    EXPECT_EQ(Lines(CheckAhap(std::string(100000, '[') + std::string(100000, ']'))),
              std::vector<std::string>{"not an object"});
}

}  // namespace
}  // namespace vornik::playback::ios
