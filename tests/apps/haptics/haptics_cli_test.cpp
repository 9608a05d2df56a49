// The haptics tool driven as a user drives it: through its command line, reading what it prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tests/apps/haptics/run_program.h"

namespace vornik::tools::testing {
namespace {

ProgramResult Haptics(const std::vector<std::string>& args) {
    return RunProgram(HAPTICS_PROGRAM, args);
}

// The JSON lines that carry a call or a log line, in order; field reads of initialisation left
// out, since every run starts with the same ones.
std::vector<std::string> CallsAndLogs(const std::string& out) {
    // Parsing is told not to throw: a bad line gives a discarded value, which fails the
    // expectation below without ending the test. Such a value contains no keys, so the line is
    // reported and then left out.
    std::vector<std::string> kept;
    for (const std::string& line : Lines(out)) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << "not a JSON line: " << line;
        if (json.contains("call") || json.contains("log"))
            kept.push_back(line);
    }
    return kept;
}

// Each case compares only the end of the run, so the calls that come before its tail are not
// pinned.
TEST(HapticsVibrate, JsonLinesFollowWhatTheBridgeDidOnEachKindOfPhone) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> tail;  // the last lines of the run
    };
    // In an on/off waveform Android reads the timings as off, on, off and so on. Amplitudes
    // 200,200,100,100 over 0,5,0,5 therefore give 0 ms off, 5 ms on, then 5 ms off, since 100
    // counts as silence. The pulses 2,5,6,5,2 add up to the same 20 ms as the four 5 ms steps
    // asked for, with 10 ms of them on. With amplitude control the values are clamped to 1..255
    // instead, so 0 becomes 1 and 300 becomes 255. Android refuses a waveform whose timings are
    // all 0, so that case must end without a createWaveform.
    const std::vector<Case> cases = {
        {"amplitude control",
         {"--timings", "0,5,0,5", "--amplitudes", "200,200,0,300"},
         {R"({"call":"createWaveform","timings":[0,5,0,5],"amplitudes":[200,200,1,255],"repeat":-1})",
          R"({"call":"vibrate","effect":true})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect with amplitudes called"})"}},
        {"on/off without amplitude control",
         {"--timings", "0,5,0,5", "--amplitudes", "200,200,100,100", "--no-amplitude-control"},
         {R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Device doesn't have Amplitude Control, but Amplitudes was set"})",
          R"({"call":"createWaveform","timings":[0,5,5,0],"repeat":-1})",
          R"({"call":"vibrate","effect":true})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect called"})"}},
        {"pulses without amplitude control, when asked",
         {"--timings", "0,5,0,5,0,5,0,5", "--amplitudes", "100,100,100,100,100,100,100,100",
          "--no-amplitude-control", "--on-off", "pulse"},
         {R"({"call":"createWaveform","timings":[2,5,6,5,2],"repeat":-1})",
          R"({"call":"vibrate","effect":true})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect called"})"}},
        {"pulses change nothing with amplitude control",
         {"--timings", "0,5", "--amplitudes", "100,100", "--on-off", "pulse"},
         {R"({"call":"createWaveform","timings":[0,5],"amplitudes":[100,100],"repeat":-1})",
          R"({"call":"vibrate","effect":true})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect with amplitudes called"})"}},
        {"no time at all with amplitudes: nothing handed to Android",
         {"--timings", "0,0", "--amplitudes", "255,255"},
         {R"({"call":"hasAmplitudeControl"})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Nothing to play: every timing is 0"})"}},
        {"legacy below API 26",
         {"--timings", "0,5", "--amplitudes", "9,9", "--api", "25"},
         {R"({"call":"vibrate","milliseconds":200})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Legacy called"})"}},
        {"no vibrator",
         {"--timings", "0,5", "--amplitudes", "9,9", "--no-vibrator"},
         {R"({"call":"hasVibrator"})",
          R"({"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Device doesn't have Vibrator"})"}},
        {"cancel first",
         {"--timings", "0,5", "--amplitudes", "9,9", "--cancel", "--log-level", "info"},
         {R"({"call":"cancel"})", R"({"log":"info","text":"VORNIK_LOG ||| Cancel (): Called"})",
          R"({"call":"hasVibrator"})", R"({"call":"hasAmplitudeControl"})",
          R"({"call":"createWaveform","timings":[0,5],"amplitudes":[9,9],"repeat":-1})",
          R"({"call":"vibrate","effect":true})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"vibrate", "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult result = Haptics(args);
        // Exit code 0 is expected of all the cases, even without a vibrator or with nothing to
        // play: the bridge declining to vibrate is not a failure of the tool.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> lines = CallsAndLogs(result.out);
        // This must stop the test when it fails, because with fewer lines than the tail the
        // iterator below would start before the beginning of the vector.
        ASSERT_GE(lines.size(), c.tail.size()) << result.out;
        EXPECT_EQ(
            std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()),
            c.tail)
            << result.out;
    }
}

TEST(HapticsVibrate, BadArgumentsAreUsageErrorsThatNameTheArgument) {
    // The faulty argument stands last in each case, so args.back() is the text the error has to
    // contain.
    const std::vector<std::vector<std::string>> cases = {
        {"vibrate", "--timings", "0,x"},
        {"vibrate", "--timings", "0,5", "--api", "lots"},
        {"vibrate", "--timings", "0,5", "--log-level", "loud"},
        {"vibrate", "--timings", "0,5", "--on-off", "dither"},
        {"vibrate", "--frobnicate"},
        {"no-such-command"},
    };
    for (const auto& args : cases) {
        const ProgramResult result = Haptics(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        // For a list the error names the bad element and not the whole argument: "0,x" is looked
        // for as "x".
        EXPECT_NE(result.err.find(args.back() == "0,x" ? "x" : args.back()), std::string::npos)
            << "the error should name '" << args.back() << "': " << result.err;
    }
}

// Ends with a slash, so file names are appended directly. Only test bodies use it, and they run
// after it has been initialised.
const std::string kPatterns = std::string(VORNIK_SOURCE_DIR) + "/tests/playback/ios/patterns/";

// The same missing version is a warning with exit code 0, and an error with exit code 1 under
// --strict. The whole standard output is compared, so an additional problem reported for a file
// fails the case too.
TEST(HapticsAhap, CheckExitsByTheWorstProblemAndStrictCountsWarnings) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> out;
    };
    const std::vector<Case> cases = {
        {{kPatterns + "full_format.ahap"}, 0, {"ok"}},
        {{kPatterns + "no_version.ahap"}, 0, {"/Version: warning: missing (taken as 1)"}},
        {{kPatterns + "no_version.ahap", "--strict"}, 1, {"/Version: error: missing (taken as 1)"}},
        {{kPatterns + "no_pattern.ahap", "--strict"},
         1,
         {"/Pattern: error: missing (a pattern is a list of entries)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"ahap", "--check"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult result = Haptics(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << result.err;
        EXPECT_EQ(Lines(result.out), c.out) << c.args[0];
    }
}

TEST(HapticsAhap, BufferWritesOnlyWhatTheCheckerAccepts) {
    // Samples lie 0.005 s apart unless --timestep says otherwise: 1.5 is the second, written at
    // 0.005 as 1, and -1 is the third, written at 0.01 as 0. Clamping is a warning, so the pattern
    // is still written and the exit code stays 0.
    const ProgramResult clamped = Haptics({"ahap", "--buffer", "0.5,1.5,-1"});
    EXPECT_EQ(clamped.exitCode, 0) << clamped.err;
    EXPECT_NE(clamped.out.find(R"({"Time": 0.005,"ParameterValue": 1}, {"Time": 0.01,)"
                               R"("ParameterValue": 0})"),
              std::string::npos)
        << clamped.out;
    EXPECT_EQ(Lines(clamped.err),
              std::vector<std::string>{
                  "haptics ahap: warning: BufferToAHAP: 2 samples outside 0..1 clamped to it"});

    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The not-a-number case needs its own check in the tool, because NaN compares false with both
    // bounds and would slip past a test for below 0 or above 1.
    const std::vector<Case> usage = {
        {{"--duration", "-1"}, "--duration '-1' is negative"},
        {{"--timestep", "0"}, "--timestep '0' is not above 0"},
        {{"--timestep", "-0.005"}, "--timestep '-0.005' is not above 0"},
        {{"--sharpness", "1.5"}, "--sharpness '1.5' is outside 0..1"},
        {{"--sharpness", "nan"}, "--sharpness 'nan' is not a finite number"},
        {{"--check", kPatterns + "no_version.ahap", "--json"}, "go with --play only"},
        {{"--strict"}, "--strict goes with --check only"},
    };
    for (const Case& c : usage) {
        // The sample 0.5 is valid by itself, so the refusal comes from the arguments added to it.
        std::vector<std::string> args = {"ahap", "--buffer", "0.5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult result = Haptics(args);
        EXPECT_EQ(result.exitCode, 2) << c.named;
        // Standard output must stay empty, so that a caller who redirects it to a file does not
        // get part of a pattern along with the error.
        EXPECT_TRUE(result.out.empty()) << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
}

TEST(HapticsAhap, PatternFilesAreReadOnlyWhenRegularAndSmall) {
    // /dev/zero never reaches its end, so a tool that read the file before checking its kind would
    // not return. The second path is a directory.
    for (const std::string& file : {std::string("/dev/zero"), std::string(VORNIK_SOURCE_DIR)}) {
        for (const char* mode : {"--check", "--play"}) {
            const ProgramResult result = Haptics({"ahap", mode, file});
            EXPECT_EQ(result.exitCode, 2) << mode << " " << file;
            EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
        }
    }
}

TEST(HapticsAhap, PlayRendersAnyPatternAndPlaysItThroughTheBridge) {
    const ProgramResult result =
        Haptics({"ahap", "--play", kPatterns + "full_format.ahap", "--json", "--api", "30"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    // The first line describes the rendered waveform; the bridge's calls are checked further down.
    const auto waveform = nlohmann::json::parse(lines[0])["waveform"];
    EXPECT_EQ(waveform["stepMs"], 5);
    // A transient of 0.8 for 10 ms, silence, then the continuous event's attack at 0.1 s.
    const std::vector<int> start = {204, 204, 0, 0};
    // An intensity of 0.8 is 0.8 × 255 = 204, and 10 ms fill two steps of 5 ms.
    EXPECT_EQ(std::vector<int>(waveform["amplitudes"].begin(), waveform["amplitudes"].begin() + 4),
              start);
    // 120 steps of 5 ms are 600 ms.
    EXPECT_EQ(waveform["amplitudes"].size(), 120U) << "the event ends at 0.6 s";
    const std::vector<std::string> calls = CallsAndLogs(result.out);
    // Without this flag the test would pass with no createWaveform in the output, as the checks
    // inside the loop would not run.
    bool played = false;
    for (const std::string& line : calls) {
        const auto call = nlohmann::json::parse(line);
        // Log lines have no "call" key; the default "" lets them pass by without an exception.
        if (call.value("call", "") == "createWaveform") {
            // The bridge gets two entries for each step, so 120 steps become 240. Index 4 is then
            // the first entry of the third step, the first silent one.
            EXPECT_EQ(call["timings"].size(), 240U);
            EXPECT_EQ(call["amplitudes"][0], 204);
            EXPECT_EQ(call["amplitudes"][4], 1) << "the bridge clamps silence to 1";
            played = true;
        }
    }
    EXPECT_TRUE(played) << result.out;
    // The note goes to the error stream, which keeps standard output purely JSON lines.
    EXPECT_NE(result.err.find("note: 2 audio events not played"), std::string::npos) << result.err;

    // A pattern with errors exits with 1, unlike the 2 of a usage error, and it is refused before
    // anything is printed or played.
    const ProgramResult broken = Haptics({"ahap", "--play", kPatterns + "bad_times.ahap"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.out.empty()) << "nothing played";
    EXPECT_NE(broken.err.find("/Pattern/0/Event/Time: error: negative time"), std::string::npos)
        << broken.err;
}

TEST(HapticsTool, HelpListsEveryCommand) {
    const ProgramResult result = Haptics({"--help"});
    ASSERT_EQ(result.exitCode, 0);
    for (const char* command : {"vibrate", "ahap"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
    // A command's own --help succeeds too, although no --timings are given.
    EXPECT_EQ(Haptics({"vibrate", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace vornik::tools::testing
