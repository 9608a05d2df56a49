// The haptics tool's commands that run a player (sample, load, play, texture, ahap FILE), driven
// through the command line against our renderer and the starter materials.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include <unistd.h>

#include "tests/apps/haptics/run_program.h"
#include "tests/fixtures/temp_path.h"

namespace vornik::tools::testing {
namespace {

// Drives the haptics command-line tool and checks its exit code, standard output and standard
// error. The tests send their arguments through Haptics, split the output with Lines or JsonLines,
// and compare what one command prints with what another prints for the same material, such as the
// record of sample against the waveform of play. They share only these constant paths, so they can
// run in any order, and the two that need a pattern file write it to a temporary path and remove
// it.
const std::string kMaterials = std::string(VORNIK_SOURCE_DIR) + "/assets/haptics/";
// Must stay below kMaterials: strings at namespace scope in one file are initialised in order of
// definition. The slash ending kMaterials is what lets a bare file name be appended.
const std::string kClick = kMaterials + "click.json";
const std::string kWood = kMaterials + "wood.json";

ProgramResult Haptics(const std::vector<std::string>& args) {
    return RunProgram(HAPTICS_PROGRAM, args);
}

// A line that is not JSON makes parse throw, which fails the calling test, so using this also
// checks that --json output holds nothing else.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : Lines(out)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(HapticsPlayerCommands, SampleLoadAndPlayAgreeOnTheRecord) {
    const ProgramResult sample = Haptics({"sample", kClick, "--json"});
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    // ordered_json keeps the keys as printed; plain json would sort them and the order check below
    // would lose its meaning.
    const auto record = nlohmann::ordered_json::parse(sample.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "vibrationLength", "textureLength", "pattern",
                                              "timePattern", "globalPattern"}));
    // Comparing the dumped text catches a float widened on its way out, which would read
    // 0.029999999329447746.
    EXPECT_EQ(record["vibrationLength"].dump(), "0.03");
    // Two entries per sample, and samples at 0, 5, ... 30 ms with both ends included: 7 * 2 = 14.
    EXPECT_EQ(record["pattern"].size(), 14u);
    EXPECT_EQ(record["timePattern"][0], 0);
    EXPECT_EQ(record["timePattern"][1], 5);
    EXPECT_EQ(record["globalPattern"].size(), 2u);

    const ProgramResult load = Haptics({"load", "none", kClick, "--json"});
    ASSERT_EQ(load.exitCode, 0) << load.err;
    const auto lines = JsonLines(load.out);
    // One log line for the null entry, then one line per argument: 1 + 2.
    ASSERT_EQ(lines.size(), 3u) << load.out;
    EXPECT_EQ(lines[0].dump(), R"({"log":"warning","text":"Null material"})");
    EXPECT_EQ(lines[1]["index"], 0);
    EXPECT_EQ(lines[1]["found"], true);
    EXPECT_EQ(lines[1]["material"], "click");
    EXPECT_EQ(lines[1]["pattern"], record["pattern"]);
    EXPECT_EQ(lines[2]["found"], false) << "the absent entry moved click down one index";
    // lines is const, and indexing a const json by a missing key is not allowed, so the key has to
    // be printed with a null value even when nothing was found.
    EXPECT_EQ(lines[2]["pattern"], nullptr);

    // Indexes start at 0, so 1 picks click, and the waveform can be held against click's record
    // above.
    const ProgramResult play = Haptics({"play", kWood, kClick, "--index", "1", "--json"});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    // Without this flag the test would pass when no createWaveform line is printed at all.
    bool played = false;
    for (const auto& line : JsonLines(play.out)) {
        if (line.value("call", "") == "createWaveform") {
            EXPECT_EQ(line["timings"], record["timePattern"]);
            EXPECT_EQ(line["amplitudes"].size(), 14u);
            // Entry 8 belongs to sample 8 / 2 = 4, at 20 ms, the silent point that the ahap test
            // finds as points[4].
            EXPECT_EQ(line["amplitudes"][8], 1) << "the bridge clamps a silent step to 1";
            played = true;
        }
    }
    EXPECT_TRUE(played) << play.out;
}

TEST(HapticsPlayerCommands, LoadPrintsTheLogLinesThenEveryIndex) {
    // The middle file exists but is not a material. Loading stops there, yet the exit code stays 0
    // and all three indexes are still listed: two log lines plus three.
    const ProgramResult load = Haptics({"load", kClick, kMaterials + "../../README.md", kWood});
    ASSERT_EQ(load.exitCode, 0) << load.err;
    const auto lines = Lines(load.out);
    ASSERT_EQ(lines.size(), 5u) << load.out;
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(lines[0].rfind("[error] Corrupted material: README: not valid JSON", 0), 0u)
        << "the renderer's reason, naming the material: " << lines[0];
    EXPECT_EQ(lines[1], "[error] Corrupted material");
    EXPECT_EQ(lines[2].rfind("0 true id=", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("material=click vibrationLength=0.03 textureLength=0 pattern[14]"),
              std::string::npos)
        << lines[2];
    EXPECT_EQ(lines[3].rfind("1 false id=0 material=none", 0), 0u) << "wood is never loaded";
    EXPECT_EQ(lines[4].rfind("2 false", 0), 0u);
}

TEST(HapticsPlayerCommands, TexturePrintsWhatEachCallSent) {
    const ProgramResult text = Haptics({"texture", kWood, "--01", "0", "0.1", "0.23"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto lines = Lines(text.out);
    // Matches whole lines only and gives lines.size() when there is none, the case the assertion
    // on step2 turns into a failure.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto step1 = at("step 1 distance 0.1");
    const auto step2 = at("step 2 distance 0.23");
    ASSERT_LT(step2, static_cast<long>(lines.size())) << text.out;
    EXPECT_EQ(lines[1], "[info] 90") << "the stretch's entry count, then the debug text";
    EXPECT_EQ(lines[2], "[info] wood");
    EXPECT_EQ(lines[step1 + 1], "nothing") << "inside the stretch already sent";
    EXPECT_EQ(lines[step2 + 2], "cancel()") << "the seam between two planks";

    const ProgramResult json = Haptics({"texture", kWood, "--json", "0.0", "0.1"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto events = JsonLines(json.out);
    // Plain json sorts its keys, so distance comes before step here whatever order the tool
    // printed them in.
    EXPECT_EQ(events.front().dump(), R"({"distance":0.0,"step":0})");
    // The step's own record comes last because moving to 0.1 sends nothing that would follow it.
    EXPECT_EQ(events.back().dump(), R"({"distance":0.1,"step":1})");
}

TEST(HapticsPlayerCommands, AhapOfAMaterialIsAValidPattern) {
    const ProgramResult ahap = Haptics({"ahap", kClick, "--sharpness", "0.8"});
    ASSERT_EQ(ahap.exitCode, 0) << ahap.err;
    const auto pattern = nlohmann::json::parse(ahap.out);
    EXPECT_EQ(pattern["Pattern"][0]["Event"]["EventDuration"].dump(), "0.03");
    const auto points = pattern["Pattern"][1]["ParameterCurve"]["ParameterCurveControlPoints"];
    ASSERT_EQ(points.size(), 7u) << "one point per 5 ms step";
    EXPECT_EQ(points[0]["ParameterValue"], 1);
    EXPECT_EQ(points[4]["ParameterValue"], 0);
    EXPECT_EQ(points[6]["Time"].dump(), "0.03");

    const auto file = vornik::testing::UniqueTempPath("haptics-player-commands", ".ahap");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next command reads it.
    std::ofstream(file) << ahap.out;
    const ProgramResult check = Haptics({"ahap", "--check", file.string(), "--strict"});
    std::filesystem::remove(file);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Every shipped material, sampled as a player does, written as a pattern and rendered back by
// --play: the same 5 ms steps within one amplitude step. The pattern's event lasts the material's
// vibrationLength; the player's last sample lies at that end, outside the event.
TEST(HapticsPlayerCommands, EveryMaterialRoundTripsThroughAPattern) {
    // Named after this process: checkouts running the suite at once must not share the file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("haptics-round-trip-" + std::to_string(::getpid()) + ".ahap");
    int materials = 0;
    // Each entry of the folder is taken for a material, so any other file put there fails this
    // test.
    for (const auto& entry : std::filesystem::directory_iterator(kMaterials)) {
        const std::string material = entry.path().string();
        SCOPED_TRACE(material);
        const ProgramResult sample = Haptics({"sample", material, "--json"});
        ASSERT_EQ(sample.exitCode, 0) << sample.err;
        const auto record = nlohmann::json::parse(sample.out);
        std::vector<int> original;
        // Amplitudes sit at the even entries. They are clamped because a raw sample may leave the
        // range a waveform can hold: 270 would count as 255.
        for (std::size_t i = 0; i < record["pattern"].size(); i += 2) {
            original.push_back(std::clamp(record["pattern"][i].get<int>(), 0, 255));
        }

        const ProgramResult ahap = Haptics({"ahap", material});
        ASSERT_EQ(ahap.exitCode, 0) << ahap.err;
        std::ofstream(file) << ahap.out;
        const ProgramResult check = Haptics({"ahap", "--check", file.string(), "--strict"});
        EXPECT_EQ(check.out, "ok\n");
        const ProgramResult play = Haptics({"ahap", "--play", file.string(), "--json"});
        ASSERT_EQ(play.exitCode, 0) << play.err;
        const auto rendered =
            nlohmann::json::parse(Lines(play.out).at(0))["waveform"]["amplitudes"];

        // Rendered may be equal in length or one shorter: click has 7 samples, but its 30 ms event
        // holds 6 steps of 5 ms. Adding 1 on this side avoids subtracting from an unsigned size,
        // which would wrap at 0.
        EXPECT_GE(rendered.size() + 1, original.size());
        EXPECT_LE(rendered.size(), original.size());
        for (std::size_t k = 0; k < rendered.size() && k < original.size(); ++k) {
            EXPECT_LE(std::abs(rendered[k].get<int>() - original[k]), 1) << "step " << k;
        }
        ++materials;
    }
    std::filesystem::remove(file);
    // Guards against a loop that passes because it found few or no files.
    EXPECT_GT(materials, 20);
}

TEST(HapticsPlayerCommands, BadArgumentsNameWhatWasWrong) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string named;
    };
    // Exit code 2 means the command line is unusable, including a named file that is missing; 1
    // means it was understood but failed on its content, such as index 3 with a single material
    // loaded.
    const std::vector<Case> cases = {
        {{"sample"}, 2, "FILE is required"},
        {{"sample", "missing.json"}, 2, "missing.json"},
        {{"load", kClick, "--frob"}, 2, "--frob"},
        {{"play", kClick, "--index", "two"}, 2, "two"},
        {{"play", kClick, "--index", "3"}, 1, "index 3"},
        {{"texture", kWood, "0.1", "far"}, 2, "far"},
        {{"texture", kMaterials + "../../README.md", "0.1"}, 1, "rejected"},
        {{"ahap", kClick, "--timestep", "0.01"}, 2, "--timestep"},
        // Nothing asked for is a usage error, not a silent success.
        {{"texture", kWood}, 2, "no distances given"},
        {{"ahap"}, 2, "nothing to do"},
        {{"ahap", "--check", "missing.ahap"}, 2, "missing.ahap: No such file or directory"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = Haptics(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode)
            << c.args.front() << " " << c.args.back() << ": " << result.err;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace vornik::tools::testing
