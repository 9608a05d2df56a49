/*
 * Runs the showcase program with one command line after another and checks what its caller gets:
 * the exit code, the text on both output streams and the files left behind. Code 0 is a good run,
 * 1 a run that failed on a file or folder, 2 refused arguments. Tests that look at written files
 * use the fixture and read them back under its folder; the others read what was printed. Page
 * counts and on/off timings are taken from the trace, one JSON object a line, while LevelOutcomes
 * is called directly on trace lines written by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "apps/showcase/runner_trace.h"
#include "apps/showcase/showcase_app.h"
#include "platform/scene_data/assets_folder.h"
#include "tests/apps/showcase/app_run.h"

namespace vornik::showcase {
namespace {

using namespace vornik::showcase::testing;

using WithoutArguments = InFreshFolder;

// The program is given no path, prints the relative out/tour, and the files are then read under
// folder, so the test holds only while the program's working directory is that folder.
TEST_F(WithoutArguments, WithoutADisplayTheTourRunsAndTheReportLandsInOutTour) {
    const Outcome run = Showcase({});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("toured scenes/showcase.json with tours/showcase.tour"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("vibrations played ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" of game time in "), std::string::npos) << "and the wall time";
    EXPECT_NE(run.out.find(" played with amplitudes"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("report: out/tour/report.html"), std::string::npos) << run.out;

    const std::string trace = Read(folder / "out/tour/trace.jsonl");
    EXPECT_NE(trace.find(R"("event":"scene","name":"showcase")"), std::string::npos);
    EXPECT_NE(trace.find(R"("call":"createWaveform")"), std::string::npos);
    // The tour turns every page: the first as the scene opens, then one line per turn.
    EXPECT_NE(trace.find(R"("event":"page","index":0,"name":"VibrationsPage")"), std::string::npos);
    EXPECT_NE(trace.find(R"("event":"page","index":5,"name":"CarPage")"), std::string::npos);

    const std::string report = Read(folder / "out/tour/report.html");
    EXPECT_NE(
        report.find("<title>Showcase tour: tours/showcase.tour on scenes/showcase.json</title>"),
        std::string::npos);
    // Every vibration of the tour is in a row (runs of like ones share one): when, what played,
    // five pictures (the tour's phone and the lesser ones, the phone without amplitude control at
    // the threshold and as pulses), grouped under its page.
    const size_t vibrations = Count(trace, R"("call":"createWaveform")");
    const size_t rows = Count(report, "<tr class=\"row\">");
    // Stops the test here when there are too few rows: with none at all the picture count below
    // would hold as 0 == 0 and show nothing.
    ASSERT_GE(rows, 3u);
    EXPECT_LE(rows, vibrations);
    // Five pictures to a row, so 3 rows must give exactly 15; a phone added to or dropped from the
    // report changes this factor.
    EXPECT_EQ(Count(report, "<svg class=\"wave\""), rows * 5);
    EXPECT_NE(report.find("\">page 1: Vibrations</h2>"), std::string::npos);
    EXPECT_NE(report.find(" s, frame "), std::string::npos) << "each row says when";
    EXPECT_NE(report.find("<b>tap (haptics/tap.json)</b>"), std::string::npos) << "and what";
    EXPECT_NE(report.find("No amplitude control, API 30"), std::string::npos);
    EXPECT_NE(report.find("Budget, eccentric motor, API 29"), std::string::npos);
    EXPECT_NE(report.find("Old phone, API 24"), std::string::npos);
    EXPECT_EQ(report.find("class=\"problem\""), std::string::npos) << "a clean tour has none";

    // "by page": the trace's vibrations between one page (or level) and the next, in order.
    std::vector<int> traced(1, 0);
    std::istringstream lines(trace);
    // Rebuilds the counts from the trace alone, so the printed summary is checked against a second
    // way of counting.
    for (std::string line; std::getline(lines, line);) {
        // Each trace line needs an event key, because operator[] on a const json object may not be
        // asked for a key that is absent. The call key is read with value() and a default, so
        // lines without it are passed over.
        const nlohmann::json entry = nlohmann::json::parse(line);
        // A new section is opened once the current one has counted something, so pages without
        // vibrations leave no zero between the others. Page, wave, wave, page, page, wave gives 2
        // and 1. A last page with no vibration would leave a 0 at the end, which the summary would
        // have to print too.
        if ((entry["event"] == "page" || entry["event"] == "scene") && traced.back() > 0) {
            traced.push_back(0);
        } else if (entry.value("call", "") == "createWaveform") {
            ++traced.back();
        }
    }
    std::vector<int> printed;
    const size_t byPage = run.out.find("by page: ");
    ASSERT_NE(byPage, std::string::npos) << run.out;
    // Cuts out the one line, so that parentheses further down the summary are not taken for
    // counts. If no newline follows, the length comes out too large and substr stops at the end of
    // the text.
    const std::string pages = run.out.substr(byPage, run.out.find('\n', byPage) - byPage);
    for (size_t open = pages.find(" ("); open != std::string::npos;
         open = pages.find(" (", open + 1)) {
        // Skips the space and the parenthesis, and stoi stops at the first character that is no
        // digit: text such as "Car (12 of" gives 12. It throws when no number follows, so a page
        // title with a parenthesis of its own would fail the test here.
        printed.push_back(std::stoi(pages.substr(open + 2)));
    }
    EXPECT_EQ(printed, traced) << pages;
}

TEST(Showcase, TheSampleSceneHeadlessSummarisesWhatHappened) {
    const Outcome run =
        Showcase({"--headless", "--scene", "scenes/sample.json", "--script", "tours/sample.txt"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("scene \"sample\" loaded"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Vibration Player: MobileHapticsVibration"), std::string::npos);
    // The scene's own log lines are part of standard output; standard error was just required to
    // be empty.
    EXPECT_NE(run.out.find("[info] pressed"), std::string::npos);
    EXPECT_NE(run.out.find("createWaveform("), std::string::npos) << run.out;
}

TEST(Showcase, TheTraceGoesToStandardOutputAsJsonLines) {
    const Outcome run = Showcase({"--headless", "--scene", "scenes/sample.json", "--frames", "3",
                                  "--trace", "-", "--api", "25"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string first;
    // The very first line printed must be a trace line, so with the trace on standard output no
    // greeting or summary may come before it.
    std::getline(lines, first);
    // The whole line is compared as text, which fixes the order of the keys as well as the values.
    // The time is 1/60 held in a float and printed as a double; computed in double it would end in
    // ...666 instead.
    EXPECT_EQ(
        first,
        R"({"t":0.01666666753590107,"frame":1,"event":"scene","name":"sample","index":0,"objects":4})");
}

// The on/off waveforms a headless run of the sample scene sends, in order.
std::vector<nlohmann::json> OnOffWaveforms(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {
        "--headless", "--scene", "scenes/sample.json",    "--script", "tours/sample.txt",
        "--trace",    "-",       "--no-amplitude-control"};
    // The caller's flags go after the fixed ones, so an empty list gives the plain run that the
    // others are compared with.
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome run = Showcase(args);
    // An ASSERT cannot stand here, since it returns without a value and this function returns a
    // vector. After a failed run the code below still parses whatever was printed.
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<nlohmann::json> waveforms;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // parse throws on text that is not JSON, so this also demands that nothing but trace lines
        // reaches standard output, empty lines included.
        const nlohmann::json json = nlohmann::json::parse(line);
        if (json.value("call", "") == "createWaveform") {
            waveforms.push_back(json["timings"]);
        }
    }
    return waveforms;
}

// Pulses only when asked, and only for that run: the next one plays at the threshold again.
TEST(Showcase, OnOffPulsesAreARunsChoice) {
    const std::vector<nlohmann::json> threshold = OnOffWaveforms({});
    const std::vector<nlohmann::json> pulses = OnOffWaveforms({"--on-off", "pulse"});
    ASSERT_FALSE(threshold.empty());
    // The choice alters the timings inside a call and not the number of calls, so the difference
    // demanded next cannot come from a missing or an extra waveform.
    ASSERT_EQ(pulses.size(), threshold.size());
    EXPECT_NE(pulses, threshold);
    for (const nlohmann::json& timings : threshold) {
        for (const nlohmann::json& timing : timings) {
            EXPECT_EQ(timing.get<int>() % 5, 0) << timings;  // whole steps at the threshold
        }
    }
    // Threshold is what a run does unasked, so naming it must give the same timings, number for
    // number, as leaving the flag out.
    EXPECT_EQ(OnOffWaveforms({"--on-off", "threshold"}), threshold);
    EXPECT_EQ(OnOffWaveforms({}), threshold);
    EXPECT_EQ(Showcase({"--headless", "--on-off", "loud"}).code, 2);
}

using Dump = InFreshFolder;

TEST_F(Dump, WritesEveryObjectWithItsPathTagActivityAndWorldPoseAfterTheLastFrame) {
    const Outcome run = Showcase({"--headless", "--frames", "30", "--dump", "objects.jsonl"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::ifstream file(folder / "objects.jsonl");
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(file, line)) {
        objects.push_back(nlohmann::json::parse(line));  // one object a line
    }
    ASSERT_FALSE(objects.empty());
    // Fixes the order of the dump as well: this object has to be on the first line.
    EXPECT_EQ(objects.front()["path"], "EventSystem");
    const auto car = std::find_if(objects.begin(), objects.end(), [](const nlohmann::json& o) {
        return o["path"] == "CarWorld/Car";
    });
    // Must stop the test when the car is not found, because the lines below dereference the
    // iterator.
    ASSERT_NE(car, objects.end());
    EXPECT_EQ((*car)["tag"], "Player");
    EXPECT_EQ((*car)["activeSelf"], true);
    EXPECT_EQ((*car)["activeInHierarchy"], false);  // its world shows only on the car page
    // The comparison is exact. 0.9f widens to about 0.89999998 as a double, so the dump must write
    // enough digits to give that value back; a rounded 0.9 in the file would not match.
    EXPECT_EQ((*car)["position"], nlohmann::json::array({-6.0f, 0.9f, 0.0f}));
    EXPECT_EQ((*car)["rotation"], nlohmann::json::array({0.0, 0.0, 0.0, 1.0}));

    // A file that cannot be written is a failed run (1), not a usage error (2).
    for (const auto& [flag, what] : {std::pair{"--dump", "the dump"}, {"--trace", "the trace"}}) {
        // Neither flag makes missing folders, unlike --out of a tour, which does. The message has
        // to say which of the two outputs failed as well as its path.
        const Outcome nowhere =
            Showcase({"--headless", "--frames", "1", flag, "no/such/folder/objects.jsonl"});
        EXPECT_EQ(nowhere.code, 1) << flag;
        EXPECT_NE(nowhere.err.find(std::string("cannot write ") + what +
                                   " to no/such/folder/objects.jsonl"),
                  std::string::npos)
            << nowhere.err;
    }
}

TEST(Showcase, BadArgumentsAndBadScenesAreReported) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // The arguments of the last case are well formed and fail when the scene is read, hence 1; the
    // others are refused for the arguments themselves, hence 2.
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "many"}, 2, "--frames: 'many' is not a whole number"},
        {{"--tour", "--headless"}, 2, "--tour and --headless cannot be combined"},
        {{"--tour", "--out"}, 2, "--out needs a value"},
        {{"--tour", "--ahap", "assets/raw/ramp.ahap"}, 2, "--ahap plays in the preview window"},
        // A flag that would do nothing in the mode is refused, not ignored.
        {{"--window", "--out", "pictures"}, 2, "--out is where --tour writes"},
        {{"--headless", "--out", "pictures"}, 2, "--out is where --tour writes"},
        {{"--tour", "--trace", "t.jsonl"}, 2, "--trace does not go with it"},
        {{"--window", "--frames", "3"}, 2, "--window runs until it is closed"},
        {{"--screenshot", "a.png", "--trace", "-"}, 2, "give a file"},
        {{"--headless", "--scene", "scenes/none.json", "--frames", "1"},
         1,
         "scenes/none.json: cannot read the file: No such file or directory"},
    };
    for (const Case& c : cases) {
        const Outcome run = Showcase(c.args);
        EXPECT_EQ(run.code, c.code) << c.message;
        // Nearly all the cases share code 2, so the message is what tells the intended refusal
        // from some other one. It may stand anywhere in the error text.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

using Tour = InFreshFolder;

TEST_F(Tour, WritesWhereToldAndNamesWhatItCannotWrite) {
    // The sample scene and its short tour: one press, one vibration.
    const std::vector<std::string> sample = {"--scene", "scenes/sample.json", "--script",
                                             "tours/sample.txt"};
    // Takes the arguments by value because it builds on them: --tour goes in front and the sample
    // scene and script at the end, so each call below names just what it varies.
    const auto tour = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "--tour");
        args.insert(args.end(), sample.begin(), sample.end());
        return Showcase(args);
    };
    const Outcome elsewhere = tour({"--out", "reports/today", "--api", "24"});
    EXPECT_EQ(elsewhere.code, 0) << elsewhere.err;
    // Neither reports nor today exists beforehand, so the run has to make the parents of its
    // folder too.
    EXPECT_TRUE(fs::exists(folder / "reports/today/trace.jsonl"));
    const std::string report = Read(folder / "reports/today/report.html");
    EXPECT_NE(report.find("Tour phone (API 24, amplitude control)"), std::string::npos);
    // Android has waveforms with amplitudes from API 26 on, so at 24 the vibration is played the
    // older way.
    EXPECT_NE(report.find("legacy buzz"), std::string::npos) << "an old phone only buzzes";
    EXPECT_FALSE(fs::exists(folder / "out")) << "--out replaces out/tour";

    // A file where the folder should be: the run stops with the path named, nothing crashes.
    std::ofstream(folder / "blocked") << "not a folder";
    const Outcome blocked = tour({"--out", "blocked/tour"});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_NE(blocked.err.find("cannot make the folder blocked/tour"), std::string::npos)
        << blocked.err;

    // The report's name taken by a folder: the trace is written, the report is not.
    fs::create_directories(folder / "taken/report.html");
    const Outcome taken = tour({"--out", "taken"});
    EXPECT_EQ(taken.code, 1);
    EXPECT_NE(taken.err.find("cannot write taken/report.html"), std::string::npos) << taken.err;
    EXPECT_TRUE(fs::exists(folder / "taken/trace.jsonl"));
}

TEST_F(Tour, AMissingTourIsAnErrorInTheReportAndTheRunStillHappens) {
    const Outcome run = Showcase({"--tour", "--script", "tours/none.tour"});
    // The missing script decides the exit code even though the run goes on and the report is
    // written.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("tours/none.tour"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("vibrations played"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("report: out/tour/report.html"), std::string::npos) << run.out;
    const std::string report = Read(folder / "out/tour/report.html");
    EXPECT_NE(report.find("tours/none.tour"), std::string::npos);
    // The counterpart of the clean tour, whose report must have no element of this class.
    EXPECT_NE(report.find("class=\"problem\""), std::string::npos);
}

TEST_F(Tour, TheTraceAndTheSummarySayHowEachLevelEnded) {
    const Outcome run = Showcase({"--tour"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The text checked stops before the number, so the place of the death may shift without
    // failing this test.
    EXPECT_NE(run.out.find("runner levels: tutorial0 won, level failed (death at z "),
              std::string::npos)
        << run.out;
    const std::string trace = Read(folder / "out/tour/trace.jsonl");
    for (const char* line :
         {R"("event":"status","status":"playing","scene":"tutorial0")",
          R"("event":"status","status":"win","scene":"tutorial0")",
          R"("event":"status","status":"fail","scene":"level")",
          R"("event":"moment","moment":"gate",)", R"("event":"moment","moment":"pickup",)",
          R"("event":"moment","moment":"punch",)", R"("event":"moment","moment":"death",)"}) {
        EXPECT_NE(trace.find(line), std::string::npos) << line;
    }
    // Two levels with two changes each, playing then win and playing then fail, make 4. A status
    // written again without a change would raise the count.
    EXPECT_EQ(Count(trace, R"("event":"status")"), 4u) << "one line per change";
}

TEST(LevelOutcomes, EachVisitOfALevelEndsAsItsLastStatusSays) {
    const auto line = [](const char* text) { return nlohmann::ordered_json::parse(text); };
    const std::vector<nlohmann::ordered_json> lines = {
        line(R"({"event":"scene","name":"showcase"})"),
        line(R"({"event":"page","index":0})"),
        line(R"({"event":"scene","name":"tutorial0"})"),
        line(R"({"event":"status","status":"playing","scene":"tutorial0"})"),
        line(R"({"event":"status","status":"win","scene":"tutorial0"})"),
        line(R"({"event":"scene","name":"level"})"),
        line(R"({"event":"status","status":"playing","scene":"level"})"),
        line(R"({"event":"moment","moment":"death","z":151.25,"scene":"level"})"),
        line(R"({"event":"status","status":"fail","scene":"level"})"),
        line(R"({"event":"scene","name":"level"})"),
        line(R"({"event":"status","status":"playing","scene":"level"})"),
        line(R"({"event":"scene","name":"level"})"),
        line(R"({"event":"moment","moment":"pickup","z":3,"scene":"level"})"),
        line(R"({"event":"scene","name":"showcase"})")};
    // A scene line ends one visit and starts the next, even under the same name, so the three
    // level scenes give three entries. The second level visit has playing as its last status and
    // was left during the run; the third has a pickup but no status, so its run counts as not
    // begun. 151.25 is exact in binary and prints without rounding.
    EXPECT_EQ(LevelOutcomes(lines),
              (std::vector<std::string>{"tutorial0 won", "level failed (death at z 151.25)",
                                        "level left during the run", "level left before the run"}));
    // A showcase scene and its page are no level visit, so they add no entry.
    EXPECT_TRUE(LevelOutcomes({lines[0], lines[1]}).empty());
}

}  // namespace
}  // namespace vornik::showcase
