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
    std::vector<std::string> kept;
    for (const std::string& line : Lines(out)) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << "not a JSON line: " << line;
        if (json.contains("call") || json.contains("log"))
            kept.push_back(line);
    }
    return kept;
}

TEST(HapticsVibrate, JsonLinesFollowWhatTheBridgeDidOnEachKindOfPhone) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> tail;  // the last lines of the run
    };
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
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> lines = CallsAndLogs(result.out);
        ASSERT_GE(lines.size(), c.tail.size()) << result.out;
        EXPECT_EQ(
            std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()),
            c.tail)
            << result.out;
    }
}

TEST(HapticsVibrate, BadArgumentsAreUsageErrorsThatNameTheArgument) {
    const std::vector<std::vector<std::string>> cases = {
        {"vibrate", "--timings", "0,x"},
        {"vibrate", "--timings", "0,5", "--api", "lots"},
        {"vibrate", "--timings", "0,5", "--log-level", "loud"},
        {"vibrate", "--frobnicate"},
        {"no-such-command"},
    };
    for (const auto& args : cases) {
        const ProgramResult result = Haptics(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_NE(result.err.find(args.back() == "0,x" ? "x" : args.back()), std::string::npos)
            << "the error should name '" << args.back() << "': " << result.err;
    }
}

TEST(HapticsTool, HelpListsEveryCommand) {
    const ProgramResult result = Haptics({"--help"});
    ASSERT_EQ(result.exitCode, 0);
    for (const char* command : {"vibrate", "ahap"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(Haptics({"vibrate", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace vornik::tools::testing
