// The haptics tool's commands that show what the phone's motor makes of a material (lint, plot),
// driven through the command line against our renderer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/vibration/phone.h"
#include "tests/apps/haptics/run_program.h"

namespace vornik::tools::testing {
namespace {

ProgramResult Haptics(const std::vector<std::string>& args) {
    return RunProgram(HAPTICS_PROGRAM, args);
}

// Gives each test its own folder for generated materials and drawings, and removes it with its
// contents afterwards, whether the test passed or failed.
class MotorCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at once in
        // separate processes do not delete each other's files.
        _folder =
            std::filesystem::temp_directory_path() /
            ("haptics-motor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // Writes a material file and returns its path. The vibration text goes in as it is, without
    // quoting or checking, so a test can also make a broken file with it. The temporary stream
    // closes at the end of its statement, so the file is complete before the tool opens it.
    std::string Material(const std::string& name, const std::string& vibration) {
        const std::string path = (_folder / (name + ".json")).string();
        std::ofstream(path) << R"({"version": 1, "name": ")" << name << R"(", "vibration": )"
                            << vibration << "}";
        return path;
    }

    std::filesystem::path _folder;
};

// A step curve held at `level` from 0 to `seconds`.
std::string Held(double level, double seconds) {
    std::ostringstream keys;
    keys << R"({"kind": "keyframes", "interpolation": "step", "keys": [[0, )" << level << "], ["
         << seconds << ", 0]]}";
    return keys.str();
}

TEST_F(MotorCommands, LintWarnsOfWhatThePhoneMakesOfEachMaterial) {
    const std::string tap = Material("tap", Held(1, 0.01));
    const std::string firm = Material("firm", Held(1, 0.03));
    const std::string faint = Material("faint", Held(0.4, 0.05));
    const std::string longBuzz = Material("long", Held(0.8, 0.3));
    // A phone without amplitude control, API 30, a motor rising in 25 ms.
    const ProgramResult lint = Haptics({"lint", tap, firm, faint, longBuzz, "--phone", "plain"});
    ASSERT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_EQ(lint.out, tap +
                            ": warning: a 15 ms burst at 0 ms reaches only 73 % of the asked "
                            "strength (the motor's rise time is 25 ms)\n" +
                            faint +
                            ": warning: silent on a phone without amplitude control: every step is "
                            "at or below 125\n" +
                            longBuzz +
                            ": warning: a waveform of 61 steps lasting 305 ms: long waveforms are "
                            "reported to glitch or end early on some Android 11 phones (API 30 and "
                            "below)\n" +
                            "4 materials, 3 warnings on No amplitude control, API 30\n");

    // The flagship feels all four; the long rule is judged at the phone's API level.
    const ProgramResult flagship = Haptics({"lint", tap, firm, faint, longBuzz});
    ASSERT_EQ(flagship.exitCode, 0) << flagship.err;
    EXPECT_EQ(flagship.out, "4 materials, 0 warnings on Flagship, API 33\n");
    const ProgramResult older = Haptics({"lint", longBuzz, "--api", "30"});
    EXPECT_EQ(older.out, longBuzz +
                             ": warning: a waveform of 61 steps lasting 305 ms: long waveforms are "
                             "reported to glitch or end early on some Android 11 phones (API 30 "
                             "and below)\n" +
                             "1 material, 1 warning on API 30, amplitude control\n");
    // A slower motor does not feel the 15 ms tap fully; a quicker one does.
    const ProgramResult slow = Haptics({"lint", tap, "--rise-ms", "20"});
    EXPECT_EQ(slow.out, tap +
                            ": warning: a 15 ms burst at 0 ms reaches only 81 % of the asked "
                            "strength (the motor's rise time is 20 ms)\n"
                            "1 material, 1 warning on Flagship, API 33\n");
    const ProgramResult quick = Haptics({"lint", tap, "--rise-ms", "8", "--phone", "coin"});
    ASSERT_EQ(quick.exitCode, 0) << quick.err;
    EXPECT_EQ(quick.out, "1 material, 0 warnings on Mid-range, coin motor, API 31\n");
}

// On a phone that plays on/off, a faint material is silent at the threshold and warned of; played
// as pulses it is judged as the amplitudes they stand for, so the warning goes.
TEST_F(MotorCommands, OnAnOnOffPhonePulsesAreJudgedAsTheirAmplitudes) {
    const std::string faint = Material("faint", Held(0.4, 0.1));
    const ProgramResult threshold = Haptics({"lint", faint, "--phone", "plain"});
    EXPECT_NE(threshold.out.find("silent"), std::string::npos) << threshold.out;
    const ProgramResult pulses = Haptics({"lint", faint, "--phone", "plain", "--on-off", "pulse"});
    ASSERT_EQ(pulses.exitCode, 0) << pulses.err;
    EXPECT_EQ(pulses.out.find("warning:"), std::string::npos) << pulses.out;
}

// With pulses, a material silent at the threshold is felt and not warned of; the table gives each
// material's felt error both ways and what they come to.
TEST_F(MotorCommands, LintWithPulsesJudgesBothWaysOfPlayingOnOff) {
    const std::string faint = Material("faint", Held(0.4, 0.1));
    const std::string full = Material("full", Held(1, 0.1));
    const ProgramResult lint =
        Haptics({"lint", faint, full, "--on-off", "pulse", "--rise-ms", "25"});
    ASSERT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_EQ(lint.out.find("warning:"), std::string::npos) << lint.out;
    std::istringstream lines(lint.out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 10u + vibration::Phones().size()) << lint.out;
    EXPECT_EQ(rows[0], "2 materials, 0 warnings on Flagship, API 33");
    EXPECT_EQ(rows[2],
              "On a phone without amplitude control (motor 170 Hz, rise 25 ms): "
              "RMS difference of the felt envelope from a phone with amplitude control, of full "
              "strength");
    // faint: every step at 102 of 255, so the threshold leaves it silent; pulses come close.
    std::istringstream faintRow(rows[4]);
    std::string name, thresholdError, percent, pulseError, ratio;
    faintRow >> name >> thresholdError >> percent >> pulseError >> percent >> ratio;
    EXPECT_EQ(name, faint);
    EXPECT_GT(std::stod(thresholdError), 30.0);
    EXPECT_LT(std::stod(ratio), 0.3) << rows[4];
    // full strength is exact either way.
    EXPECT_TRUE(rows[5].starts_with(full)) << rows[5];
    EXPECT_TRUE(rows[5].ends_with("0.0 %      0.0 %                -")) << rows[5];
    EXPECT_TRUE(rows[6].starts_with("mean")) << rows[6];
    EXPECT_TRUE(rows[7].starts_with("pulses 0.2")) << rows[7];
    EXPECT_NE(rows[7].find("worse on 0 of 2; 1 of 1 silent at the threshold felt as pulses"),
              std::string::npos)
        << rows[7];
    // Then each phone's motor, in the list's order, each making the faint one felt.
    for (size_t i = 0; i < vibration::Phones().size(); ++i) {
        const std::string& row = rows[10 + i];
        EXPECT_TRUE(row.starts_with(vibration::Phones()[i].id + " (")) << row;
        EXPECT_TRUE(
            row.ends_with("worse on 0 of 2; 1 of 1 silent at the threshold felt as pulses "
                          "(at least half as strongly)"))
            << row;
    }
    EXPECT_EQ(Haptics({"lint", faint, "--on-off", "dither"}).exitCode, 2);
}

// A soft tap after a loud one is lost without amplitude control, and it says which.
TEST_F(MotorCommands, LintNamesTheTapsAPhoneWithoutAmplitudeControlLoses) {
    const std::string soft = Material(
        "soft",
        R"({"kind": "keyframes", "interpolation": "step", "keys": [[0, 1], [0.03, 0], [0.06, 0.3], [0.09, 0]]})");
    const ProgramResult lint = Haptics({"lint", soft, "--phone", "plain"});
    ASSERT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_NE(lint.out.find(soft + ": warning: steps at or below 125 vanish on a phone without "
                                   "amplitude control: the tap at 6"),
              std::string::npos)
        << lint.out;
    EXPECT_EQ(Haptics({"lint", soft}).out, "1 material, 0 warnings on Flagship, API 33\n");
}

TEST_F(MotorCommands, PlayEndsWithWhatThePhoneMakesOfIt) {
    const std::string tap = Material("tap", Held(1, 0.01));
    const ProgramResult text = Haptics({"play", tap, "--phone", "coin"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(
        text.out.ends_with("warning: a 15 ms burst at 0 ms reaches only 67 % of the asked "
                           "strength (the motor's rise time is 30 ms)\n"))
        << text.out;
    const ProgramResult json = Haptics({"play", tap, "--json", "--rise-ms", "30"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(
        json.out.ends_with("{\"warning\":\"a 15 ms burst at 0 ms reaches only 67 % of the "
                           "asked strength (the motor's rise time is 30 ms)\"}\n"))
        << json.out;
    const std::string firm = Material("firm", Held(1, 0.03));
    EXPECT_EQ(Haptics({"play", firm, "--phone", "coin"}).out.find("warning: "), std::string::npos);
    // Silence without amplitude control is a warning of play too.
    const std::string faint = Material("faint", Held(0.4, 0.05));
    EXPECT_TRUE(Haptics({"play", faint, "--phone", "plain"})
                    .out.ends_with("warning: silent on a phone without amplitude control: every "
                                   "step is at or below 125\n"));
}

// The goal pulses are held to, on the shipped materials and the phones that play on/off: at most
// half the threshold's felt error on average, worse on none, every material silent at the
// threshold felt.
TEST_F(MotorCommands, PulsesOnTheShippedMaterialsHalveTheThresholdsError) {
    const ProgramResult lint = Haptics({"lint", "--on-off", "pulse"});
    ASSERT_EQ(lint.exitCode, 0) << lint.err;
    size_t judged = 0;
    for (const vibration::Phone& phone : vibration::Phones()) {
        if (phone.device.amplitudeControl || phone.device.apiLevel < 26) {
            continue;  // pulses never play there
        }
        const size_t at = lint.out.find("\n" + phone.id + " (");
        ASSERT_NE(at, std::string::npos) << phone.id << "\n" << lint.out;
        const std::string row = lint.out.substr(at + 1, lint.out.find('\n', at + 1) - at - 1);
        const size_t ratio = row.find("; pulses ");
        ASSERT_NE(ratio, std::string::npos) << row;
        EXPECT_LE(std::stod(row.substr(ratio + 9)), 0.5) << row;
        EXPECT_NE(row.find("worse on 0 of "), std::string::npos) << row;
        const size_t silent = row.find("; ", row.find("worse on "));
        std::istringstream felt(row.substr(silent + 2));
        size_t made = 0, of = 0;
        std::string word;
        felt >> made >> word >> of;
        EXPECT_GT(of, 0u) << row;
        EXPECT_EQ(made, of) << row;
        ++judged;
    }
    EXPECT_GE(judged, 2u);
}

// With pulses on a phone that plays on/off, play ends by saying how close the pulses come to the
// amplitudes, and how close the threshold would have come; elsewhere it says nothing of it.
TEST_F(MotorCommands, PlayWithPulsesSaysHowCloseTheyAreFelt) {
    const std::string heartbeat = std::string(VORNIK_SOURCE_DIR) + "/assets/haptics/heartbeat.json";
    const ProgramResult json =
        Haptics({"play", heartbeat, "--phone", "plain", "--on-off", "pulse", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    std::istringstream lines(json.out);
    std::string line, last;
    while (std::getline(lines, line)) {
        last = line;
    }
    const nlohmann::json felt = nlohmann::json::parse(last).at("felt");
    EXPECT_GT(felt.at("threshold").get<double>(), 0.05);
    EXPECT_LT(felt.at("pulse").get<double>(), 0.6 * felt.at("threshold").get<double>()) << last;
    EXPECT_NE(json.out.find(R"("call":"createWaveform","timings":[18,5,5,25,)"), std::string::npos)
        << json.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"play", heartbeat, "--phone", "plain"},
          {"play", heartbeat, "--phone", "flagship", "--on-off", "pulse"}}) {
        EXPECT_EQ(Haptics(args).out.find("felt: "), std::string::npos) << args.back();
    }
}

// One truth: for every shipped material and every phone, play says what lint says, judged on
// the waveform before the bridge turned its zeros into ones.
TEST_F(MotorCommands, PlayAndLintGiveTheSameWarningsOnEveryPhone) {
    const std::string folder = std::string(VORNIK_SOURCE_DIR) + "/assets/haptics/";
    for (const char* phone : {"flagship", "coin", "plain", "budget", "old"}) {
        for (const char* name : {"click", "double_click", "deselect", "smash", "runner_pickup"}) {
            SCOPED_TRACE(std::string(phone) + " " + name);
            const std::string file = folder + name + ".json";
            const ProgramResult lint = Haptics({"lint", file, "--phone", phone});
            const ProgramResult play = Haptics({"play", file, "--phone", phone});
            ASSERT_EQ(lint.exitCode, 0) << lint.err;
            ASSERT_EQ(play.exitCode, 0) << play.err;
            std::string fromLint, fromPlay;
            std::istringstream lintLines(lint.out), playLines(play.out);
            for (std::string line; std::getline(lintLines, line);) {
                if (line.starts_with(file + ": warning: ")) {
                    fromLint += line.substr(file.size() + 2) + "\n";
                }
            }
            for (std::string line; std::getline(playLines, line);) {
                if (line.starts_with("warning: ")) {
                    fromPlay += line + "\n";
                }
            }
            EXPECT_EQ(fromPlay, fromLint);
        }
    }
}

TEST_F(MotorCommands, ThePhoneFlagBringsThePhonesVibratorAndMotor) {
    const ProgramResult phones = Haptics({"phones"});
    ASSERT_EQ(phones.exitCode, 0) << phones.err;
    EXPECT_TRUE(phones.out.starts_with("flagship  Flagship, API 33")) << phones.out;
    EXPECT_NE(phones.out.find("170 Hz, rise 15 ms (default)\n"), std::string::npos);
    EXPECT_NE(phones.out.find("budget    Budget, eccentric motor, API 29  API 29, no amplitude "
                              "control; eccentric mass, spin-up 75 ms\n"),
              std::string::npos)
        << phones.out;

    const std::string tap = Material("tap", Held(1, 0.03));
    // The flagship's quick motor feels a 35 ms tap; the budget phone's spinning mass does not,
    // and its vibrator takes on/off waveforms only.
    EXPECT_EQ(Haptics({"play", tap}).out.find("warning: "), std::string::npos);
    const ProgramResult budget = Haptics({"play", tap, "--phone", "budget"});
    ASSERT_EQ(budget.exitCode, 0) << budget.err;
    EXPECT_NE(budget.out.find("Effect called"), std::string::npos) << budget.out;
    EXPECT_NE(budget.out.find("spins up in 75 ms"), std::string::npos) << budget.out;
    // A motor flag changes the chosen phone's motor wherever it stands.
    const ProgramResult quicker = Haptics({"play", tap, "--rise-ms", "40", "--phone", "budget"});
    EXPECT_NE(quicker.out.find("spins up in 40 ms"), std::string::npos) << quicker.out;
    EXPECT_NE(quicker.out.find("Effect called"), std::string::npos) << quicker.out;

    const ProgramResult unknown = Haptics({"lint", tap, "--phone", "pixel"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("'pixel' is none of flagship, coin, plain, budget, old"),
              std::string::npos)
        << unknown.err;
    EXPECT_EQ(Haptics({"phones", "extra"}).exitCode, 2);
}

TEST_F(MotorCommands, LintOfTheShippedMaterialsAndItsErrors) {
    // Every shipped material passes at the default phone, or its description notes why its
    // warnings stand.
    const ProgramResult all = Haptics({"lint"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.out.find("materials, "), std::string::npos) << all.out;
    std::set<std::string> warned, noted;
    std::istringstream lines(all.out);
    for (std::string line; std::getline(lines, line);) {
        if (const size_t at = line.find(": warning: "); at != std::string::npos) {
            warned.insert(line.substr(0, at));
        } else if (const size_t note = line.find(": note: "); note != std::string::npos) {
            noted.insert(line.substr(0, note));
        }
    }
    EXPECT_EQ(warned, noted) << all.out;

    const std::string broken = Material("broken", "[");
    const ProgramResult rejected = Haptics({"lint", broken});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_NE(rejected.err.find(broken + ": error: the renderer rejected the material"),
              std::string::npos)
        << rejected.err;
    EXPECT_EQ(rejected.out,
              "0 materials, 0 warnings on Flagship, API 33; 1 material rejected: " + broken + "\n");

    for (const std::vector<std::string>& args : {std::vector<std::string>{"lint", "--rise-ms", "0"},
                                                 {"lint", "--resonance", "x"},
                                                 {"lint", "--bogus"},
                                                 {"lint", (_folder / "missing.json").string()}}) {
        const ProgramResult bad = Haptics(args);
        EXPECT_EQ(bad.exitCode, 2) << args.back();
        EXPECT_FALSE(bad.err.empty());
    }
}

// Every command that loads a material says why the renderer refused it, as haptics sample does:
// the field and its value, or the line and column.
TEST_F(MotorCommands, EveryCommandGivesTheRenderersReasonForARejectedMaterial) {
    struct Case {
        const char* vibration;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"kind": "keyframes", "keys": [[0, 3.0]]})",
         "vibration.keys[0].amplitude: 3.0 is outside [0.0, 1.0]"},
        {"[\n", "parse error at line 2, column 1"},
    };
    const std::string svg = (_folder / "out.svg").string();
    for (const Case& c : cases) {
        const std::string file = Material("bad", c.vibration);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"lint", file},
                                                     {"plot", file, "--svg", svg},
                                                     {"play", file},
                                                     {"sample", file},
                                                     {"texture", file, "0.5"}}) {
            SCOPED_TRACE(args[0] + " " + c.reason);
            const ProgramResult run = Haptics(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.err.find(file + ": " + (args[0] == "lint" ? "error: " : "") +
                                   "the renderer rejected the material: "),
                      std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        }
    }
}

// A Core Haptics pattern is linted and drawn as ahap --play renders and plays it, and converts
// into a material that plays the same steps (one step later: a player samples its start twice).
TEST_F(MotorCommands, PatternsAreLintedPlottedAndConvertedAsTheyPlay) {
    const std::string raw = std::string(VORNIK_SOURCE_DIR) + "/assets/raw/";
    const std::string pulse = raw + "double_pulse.ahap";
    const ProgramResult lint = Haptics({"lint", pulse, "--phone", "plain"});
    ASSERT_EQ(lint.exitCode, 0) << lint.err;
    const ProgramResult played = Haptics({"ahap", "--play", pulse, "--phone", "plain"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::string fromLint, fromPlay;
    std::istringstream lintLines(lint.out), playLines(played.out);
    for (std::string line; std::getline(lintLines, line);) {
        if (line.starts_with(pulse + ": warning: ")) {
            fromLint += line.substr(pulse.size() + 2) + "\n";
        }
    }
    for (std::string line; std::getline(playLines, line);) {
        if (line.starts_with("warning: ")) {
            fromPlay += line + "\n";
        }
    }
    EXPECT_FALSE(fromPlay.empty()) << played.out;
    EXPECT_EQ(fromLint, fromPlay);

    const std::string svg = (_folder / "pulse.svg").string();
    const ProgramResult plot = Haptics({"plot", pulse, "--svg", svg});
    ASSERT_EQ(plot.exitCode, 0) << plot.err;
    EXPECT_EQ(plot.out, "wrote " + svg + " (1 panel)\n");
    std::stringstream drawn;
    drawn << std::ifstream(svg).rdbuf();
    EXPECT_NE(drawn.str().find("5 ms waveform"), std::string::npos);
    EXPECT_NE(drawn.str().find("felt on the motor"), std::string::npos);
    EXPECT_EQ(drawn.str().find("renderer's curve"), std::string::npos) << "a pattern has none";

    // A pattern with errors plays nothing: an error of lint, a failure of plot.
    const std::string broken =
        std::string(VORNIK_SOURCE_DIR) + "/tests/playback/ios/patterns/not_json.ahap";
    const ProgramResult rejected = Haptics({"lint", broken});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_NE(rejected.out.find("1 material rejected: " + broken), std::string::npos)
        << rejected.out;
    EXPECT_EQ(Haptics({"plot", broken, "--svg", svg}).exitCode, 1);

    // Converted, the pattern's steps are the material's, after the first sampled twice.
    const std::string material = (_folder / "pulse.json").string();
    const ProgramResult converted = Haptics({"convert", pulse, "--out", material});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const ProgramResult sample = Haptics({"sample", material});
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    const std::string waveform = played.out.substr(played.out.find("waveform: "));
    std::vector<std::string> steps;  // the pattern's, as ahap --play prints them
    {
        std::istringstream list(waveform.substr(waveform.find(": ", 10) + 2,
                                                waveform.find('\n') - waveform.find(": ", 10) - 2));
        for (std::string step; std::getline(list, step, ',');) {
            steps.push_back(step);
        }
    }
    ASSERT_FALSE(steps.empty()) << played.out;
    std::string expected = "pattern " + steps[0] + "," + steps[0];
    for (const std::string& step : steps) {
        expected += "," + step + "," + step;
    }
    EXPECT_NE(sample.out.find(expected + "\n"), std::string::npos) << sample.out << expected;
    EXPECT_EQ(Haptics({"convert", pulse}).exitCode, 2);
    EXPECT_EQ(Haptics({"convert", broken, "--out", material}).exitCode, 1);
}

TEST_F(MotorCommands, PlotDrawsEachCurveTheMaterialHas) {
    const std::string svg = (_folder / "out.svg").string();
    const std::string heartbeat = std::string(VORNIK_SOURCE_DIR) + "/assets/haptics/heartbeat.json";
    const ProgramResult plot = Haptics({"plot", heartbeat, "--svg", svg});
    ASSERT_EQ(plot.exitCode, 0) << plot.err;
    // The heartbeat has a vibration curve only, hence one panel and, further down, no mention of a
    // texture.
    EXPECT_EQ(plot.out, "wrote " + svg + " (1 panel)\n");
    std::stringstream text;
    // The temporary file stream lives until the end of the statement, long enough for its whole
    // buffer to be copied.
    text << std::ifstream(svg).rdbuf();
    for (const char* part : {"<svg", "Vibration", "time (ms)", "amplitude (0..255)",
                             "5 ms waveform", "felt on the motor", "renderer's curve", "</svg>"}) {
        EXPECT_NE(text.str().find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.str().find("Texture"), std::string::npos);

    // This material has a curve over pressing depth, so its drawing needs an axis that the
    // heartbeat's does not have.
    const std::string detent = std::string(VORNIK_SOURCE_DIR) + "/assets/haptics/detent.json";
    const ProgramResult stiff = Haptics({"plot", detent, "--svg", svg});
    ASSERT_EQ(stiff.exitCode, 0) << stiff.err;
    std::stringstream stiffText;
    stiffText << std::ifstream(svg).rdbuf();
    EXPECT_NE(stiffText.str().find("pressing depth (0..1)"), std::string::npos);

    // A plot without an output path and one whose parent folder does not exist both end with exit
    // code 2.
    EXPECT_EQ(Haptics({"plot", heartbeat}).exitCode, 2);
    EXPECT_EQ(Haptics({"plot", heartbeat, "--svg", (_folder / "no" / "such" / "x.svg").string()})
                  .exitCode,
              2);
}

}  // namespace
}  // namespace vornik::tools::testing
