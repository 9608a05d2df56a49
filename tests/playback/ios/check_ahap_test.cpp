/*
 * Checks the AHAP checker and loader from four sides: pattern files with known faults, output of
 * the project's own writer, the values of a loaded pattern, and text that is barely JSON or not
 * JSON at all. CheckAhap returns a list of problems, which the tests turn into lines and compare
 * whole, so wording, severity, path and order are all part of the expectation. An empty list means
 * the text has neither errors nor warnings. LoadAhap goes further and gives a pattern with
 * defaults filled in and values clamped, but none when there is an error.
 */
#include "playback/ios/check_ahap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "playback/ios/ios_utilities.h"

namespace vornik::playback::ios {
namespace {

const std::filesystem::path kPatterns = VORNIK_SOURCE_DIR "/tests/playback/ios/patterns";

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are on disk; translated line endings could otherwise
    // change what the checker sees.
    std::ifstream in(file, std::ios::binary);
    // A fatal assertion cannot be used in a function that returns a value. A file that does not
    // open therefore fails here and goes on as an empty text.
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Turns problems into text so that a failed comparison prints readable lines. The order of the
// list is kept.
std::vector<std::string> Lines(const std::vector<Problem>& problems) {
    std::vector<std::string> lines;
    for (const auto& problem : problems) {
        lines.push_back(ToString(problem));
    }
    return lines;
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Hand-made files, one per rule of the format, with every problem each must give.
TEST(CheckAhapTest, JudgesEachFileByTheFormatsRules) {
    // Problems are listed in the order the checker reports them. An empty list demands a file
    // without even a warning.
    struct Case {
        const char* file;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"full_format.ahap", {}},
        {"not_json.ahap",
         {"/Pattern/0/Event: error: not JSON-like: expected ',' or '}', found '\"' at line 4, "
          "column 30"}},
        {"trailing_commas.ahap",
         {"/Pattern/0/Event: warning: trailing comma (JSON has none; Core Haptics ignores it)",
          "/Pattern/0: warning: trailing comma (JSON has none; Core Haptics ignores it)",
          "/Pattern: warning: trailing comma (JSON has none; Core Haptics ignores it)",
          "(document): warning: trailing comma (JSON has none; Core Haptics ignores it)"}},
        {"no_version.ahap", {"/Version: warning: missing (taken as 1)"}},
        {"no_pattern.ahap", {"/Pattern: error: missing (a pattern is a list of entries)"}},
        {"unknown_keys.ahap",
         {"/Author: warning: unknown key (ignored)",
          "/Pattern/0/Event/Colour: warning: unknown key (ignored)",
          "/Pattern/0/Note: warning: unknown key (ignored)",
          "/Pattern/1/ParameterCurve/Ease: warning: unknown key (ignored)",
          "/Pattern/1/ParameterCurve/ParameterCurveControlPoints/0/Tension: warning: unknown key "
          "(ignored)",
          "/Pattern/2/Event/EventWaveformPath: warning: only AudioCustom events read it "
          "(ignored)"}},
        {"out_of_range.ahap",
         {"/Version: warning: version 2 (only 1 is known)",
          "/Pattern/0/Event/EventParameters/0/ParameterValue: warning: HapticIntensity 1.5 is "
          "outside 0..1 (clamped to 1)",
          "/Pattern/0/Event/EventParameters/1/ParameterValue: warning: Sustained is 0 or 1",
          "/Pattern/0/Event/EventParameters/2/ParameterID: warning: AudioPan does not apply to "
          "HapticContinuous events (ignored)",
          "/Pattern/1/Parameter/ParameterValue: warning: HapticSharpnessControl -2 is outside "
          "-1..1 (clamped to -1)"}},
        {"seventeen_points.ahap",
         {"/Pattern/0/ParameterCurve/ParameterCurveControlPoints: warning: 17 control points "
          "(tools split a curve after 16)"}},
        {"wrong_types.ahap",
         {"/Version: error: wrong type: a number expected, found a text",
          "/Metadata: error: wrong type: an object expected, found an array",
          "/Pattern/0/Event/Time: error: wrong type: a number expected, found a text",
          "/Pattern/0/Event/EventType: error: wrong type: a text expected, found a number",
          "/Pattern/0/Event/EventParameters: error: wrong type: an array expected, found an "
          "object",
          "/Pattern/1/Parameter/ParameterValue: error: wrong type: a number expected, found null",
          "/Pattern/2/ParameterCurve/ParameterCurveControlPoints: error: wrong type: an array "
          "expected, found a text",
          "/Pattern/3/Event/EventWaveformPath: error: wrong type: a text expected, found a number",
          "/Pattern/3/Event/EventWaveformLoopEnabled: error: wrong type: a boolean expected, "
          "found a text"}},
        {"bad_times.ahap",
         {"/Pattern/0/Event/Time: error: negative time (-0.5)",
          "/Pattern/1/Event/Time: error: not finite (too large for a number)",
          "/Pattern/2/Parameter/Time: error: negative time (-1)"}},
        {"continuous_durations.ahap",
         {"/Pattern/0/Event/EventDuration: error: missing (a continuous event needs one)",
          "/Pattern/1/Event/EventDuration: error: a continuous event of 30.5 s (at most 30 s)",
          "/Pattern/3/Event/EventWaveformPath: error: missing (an AudioCustom event plays that "
          "file)"}},
        {"points_out_of_order.ahap",
         {"/Pattern/0/ParameterCurve/ParameterCurveControlPoints/2/Time: error: out of time "
          "order (0.1 after 0.2)"}},
        {"unknown_entries.ahap",
         {"/Pattern/0/Sound: warning: unknown key (ignored)",
          "/Pattern/0: error: neither an Event, a Parameter nor a ParameterCurve",
          "/Pattern/1: error: more than one Event, Parameter or ParameterCurve in one entry",
          "/Pattern/2: error: wrong type: an object expected, found a number"}},
        {"unknown_names.ahap",
         {"/Pattern/0/Event/EventType: error: unknown event type \"HapticBuzz\"",
          "/Pattern/1/Event/EventParameters/0/ParameterID: error: unknown event parameter "
          "\"HapticIntensityControl\"",
          "/Pattern/1/Event/EventParameters/1/ParameterID: error: missing",
          "/Pattern/2/Parameter/ParameterID: error: unknown dynamic parameter \"HapticIntensity\"",
          "/Pattern/3/ParameterCurve/ParameterID: error: unknown curve parameter \"Loudness\""}},
    };
    // Counts the pattern files on disk, because the loop over the cases would not notice a file
    // that nobody wrote a case for. The match relies on each case naming a different file.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPatterns)) {
        files += entry.path().extension() == ".ahap" ? 1 : 0;
    }
    EXPECT_EQ(files, std::size(cases)) << "every file in " << kPatterns << " has its case";
    for (const Case& c : cases) {
        // A mismatch does not stop the loop, so one run shows the results of the remaining files
        // too, each with its name.
        EXPECT_EQ(Lines(CheckAhap(ReadText(kPatterns / c.file))), c.problems) << c.file;
    }
}

// Holds the writer and the checker to the same rules: ordinary, empty and faulty buffers must all
// come out as files the checker has nothing to say about, warnings included.
TEST(CheckAhapTest, WhatTheWriterWritesHasNoProblemAtAll) {
    std::vector<float> buffer;
    for (int i = 0; i < 40; ++i) {
        // Cycles through 0.0, 0.1 up to 1.0, so both ends of the allowed range occur. 40 values of
        // 0.005 s each make the 0.2 s passed below.
        buffer.push_back(static_cast<float>(i % 11) / 10.0F);
    }
    EXPECT_EQ(Lines(CheckAhap(*iOSUtilities::BufferToAHAP(buffer, 1.0F, 0.2F, 0.005F))),
              std::vector<std::string>{});
    // No samples at all, with a length of exactly 30 s, the longest the checker accepts for a
    // continuous event.
    EXPECT_EQ(Lines(CheckAhap(*iOSUtilities::BufferToAHAP(std::vector<float>{}, 0, 30, 0.005F))),
              std::vector<std::string>{});
    // Past 30 s, out of range and not finite: the writer repairs all three (with warnings).
    const log::Capture repairs;
    // 30 s at 0.005 s per value is 6000 values, so this is twice that plus a rest of 7 values, or
    // 0.035 s. Together they make the 60.035 s passed below.
    std::vector<float> wild(6000 * 2 + 7, 0.5F);
    // The two bad values sit next to each other: one above the allowed 1, and a NaN, which JSON
    // has no way to write as a number.
    wild[3] = 2.0F;
    wild[4] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Lines(CheckAhap(*iOSUtilities::BufferToAHAP(wild, 1.0F, 60.035F, 0.005F))),
              std::vector<std::string>{});

    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORNIK_SOURCE_DIR "/assets/raw")) {
        if (entry.path().extension() == ".ahap") {
            EXPECT_EQ(Lines(CheckAhap(ReadText(entry.path()))), std::vector<std::string>{})
                << entry.path();
            ++shipped;
        }
    }
    // With no .ahap file in the folder the loop above would check nothing and still pass.
    EXPECT_GT(shipped, 0);
}

// The text leaves out some times and puts some values out of range, to show what the loader fills
// in and what it clamps. The Parameter entry comes before the ParameterCurve, so it becomes curve
// 0.
TEST(CheckAhapTest, TheLoadedPatternHasDefaultsAndClampedValues) {
    const CheckedPattern checked = LoadAhap(R"({"Version": 1, "Pattern": [
        {"Event": {"EventType": "HapticContinuous", "EventDuration": 0.5, "EventParameters": [
            {"ParameterID": "HapticIntensity", "ParameterValue": 7}]}},
        {"Parameter": {"ParameterID": "HapticIntensityControl", "ParameterValue": -1}},
        {"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 0.25,
            "ParameterCurveControlPoints": [{"ParameterValue": 0.5}, {"Time": 0.1,
            "ParameterValue": 1}]}}]})");
    // Stops before the pattern is dereferenced, and prints the problems that kept it from loading.
    ASSERT_TRUE(checked.pattern) << ::testing::PrintToString(Lines(checked.problems));
    const LoadedPattern& pattern = *checked.pattern;
    ASSERT_EQ(pattern.events.size(), 1U);
    // The event gives no Time, which counts as 0 and is not an error.
    EXPECT_EQ(pattern.events[0].time, 0.0);
    // The 7 in the text is clamped to 1, the top of the intensity range.
    EXPECT_EQ(pattern.events[0].parameters[0].value, 1.0);
    ASSERT_EQ(pattern.curves.size(), 2U);
    // The -1 is clamped to 0, since HapticIntensityControl does not go below 0.
    EXPECT_EQ(pattern.curves[0].points[0].value, 0.0) << "a Parameter is a curve of one point";
    EXPECT_EQ(pattern.curves[1].time, 0.25);
    // A point's time stays relative to its curve: 0.1 is stored as written, not added to the
    // curve's start at 0.25.
    EXPECT_EQ(pattern.curves[1].points[1].time, 0.1);

    EXPECT_FALSE(LoadAhap(ReadText(kPatterns / "bad_times.ahap")).pattern)
        << "a pattern with errors is not loaded";
}

// Broken text must give exactly one error, with the path reached so far and the place where
// reading stopped, and no second error that merely follows from the first.
TEST(CheckAhapTest, TextThatIsNotJsonLikeIsOneErrorAndNeverAThrow) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // Columns count from 1, and an unexpected end is reported one past the last character: the 14
    // characters of the second text give column 15. The 100000 brackets test the depth limit: 100
    // levels are entered, each adding "/0" to the path, and the bracket at column 101 is refused,
    // so the nesting cannot exhaust the stack. In the fifth text the escaped control character in
    // the key is accepted and shown as \x01, while the raw line break inside the value is the
    // error.
    const Case cases[] = {
        {"", "(document): error: not JSON-like: the file is empty at line 1, column 1"},
        {"{\"Version\": 1,",
         "(document): error: not JSON-like: expected a key in double quotes, found the end of "
         "the file at line 1, column 15"},
        {std::string(100000, '['),
         Repeat("/0", 100) +
             ": error: not JSON-like: nested deeper than 100 levels at line 1, column 101"},
        {"{\"Pattern\": [NaN]}",
         "/Pattern/0: error: not JSON-like: expected a value, found 'N' at line 1, column 14"},
        {"{\"a\\u0001b\": \"\n\"}",
         "/a\\x01b: error: not JSON-like: a control character inside a text at line 1, column 15"},
        {"{} {}",
         "(document): error: not JSON-like: text after the end of the document at line "
         "1, column 4"},
    };
    for (const Case& c : cases) {
        // Shortening the text keeps the 100000 brackets out of a failure message.
        EXPECT_EQ(Lines(CheckAhap(c.text)), std::vector<std::string>{c.problem})
            << c.text.substr(0, 40);
    }
    // Valid JSON with the wrong kind of root gives just the type error, without further lines
    // about a missing Version or Pattern.
    EXPECT_EQ(Lines(CheckAhap("[1]")),
              std::vector<std::string>{
                  "(document): error: wrong type: an object expected, found an array"});
    // The second Version replaces the first, so the version judged is the tiny number, which has
    // become 0, and not the valid 1 before it.
    EXPECT_EQ(
        Lines(CheckAhap(R"({"Version": 1, "Version": 1e-999, "Pattern": []})")),
        (std::vector<std::string>{"/Version: warning: repeated key (only the last one is read)",
                                  "/Version: warning: version 0 (only 1 is known)"}))
        << "a number too small for a double reads as 0";
}

// The list is capped so that a badly broken file cannot produce endless output; one closing line
// sums up what was left out and how much of it was errors.
TEST(CheckAhapTest, AFileOfCountlessFaultsListsTheFirstThousand) {
    // Entry 0 is written here without a comma, so the loop starts at 1 and can put a comma in
    // front of each entry it adds.
    std::string entries = "0";
    for (int i = 1; i < 1500; ++i) {
        // Even entries are bare numbers, each an error of type; odd ones are events whose unknown
        // key Extra is a warning. That gives 1500 problems, half of them errors.
        entries += i % 2 == 0 ? ", 0"
                              : R"(, {"Event": {"Time": 0, "EventType": "HapticTransient",)"
                                R"( "Extra": 1}})";
    }
    const auto problems = CheckAhap(R"({"Version": 1, "Pattern": [)" + entries + "]}");
    // The extra one is the closing line. Of the 1500 problems the first 1000 are listed, and the
    // 500 left over alternate as well, which makes 250 of them errors.
    ASSERT_EQ(problems.size(), ProblemList::VALUE_MaxListed + 1);
    EXPECT_EQ(ToString(problems.back()),
              "(document): error: 500 more problems not listed (250 of them errors)");
}

}  // namespace
}  // namespace vornik::playback::ios
