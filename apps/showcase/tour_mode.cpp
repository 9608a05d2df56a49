/*
 * Plays a scene and an input script without a window, then writes the trace, builds an HTML report
 * from it and prints a summary. The run lives in a block of its own, and what the later steps need
 * is copied out before it ends. Failing to make the folder, or to open or close a file, returns 1
 * at once; errors in the script or scene are collected instead, let the run go on and make the
 * final result 1.
 */
#include "apps/showcase/tour_mode.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "apps/showcase/headless_run.h"
#include "apps/showcase/output_file.h"
#include "apps/showcase/runner_trace.h"
#include "platform/host/input_script.h"
#include "platform/vibration/phone.h"
#include "report/tour_report.h"

namespace vornik::showcase {
int RunTour(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string scriptFile = options.script.value_or(kShowcaseTour);
    const std::filesystem::path folder(options.out);
    std::error_code failed;
    // A folder that is already there is no failure, so a tour can be repeated into the same one.
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        err << "showcase: cannot make the folder " << folder.string() << ": " << failed.message()
            << "\n";
        return 1;
    }
    OutputFile traceOut((folder / "trace.jsonl").string());
    if (!traceOut.Open(err)) {
        return 1;
    }

    host::InputScript script = LoadScript(scriptFile);
    std::vector<std::string> errors;
    for (const host::ScriptError& error : script.errors) {
        errors.push_back(error.Text());
    }
    std::string traceText;
    const auto wallStart = std::chrono::steady_clock::now();
    double seconds = 0;
    int64_t frames = 0;
    std::set<int> pages;
    std::vector<std::string> levels;
    {
        // The run is given traceOut's stream, so traceOut is declared before it and closed only
        // after the run is gone.
        HeadlessRun run(options, &traceOut.stream(), [&](const nlohmann::ordered_json& line) {
            // The event is tested first because the line is const: reading a key it lacks with []
            // is undefined in nlohmann::json, so "level", "text" and "index" are asked for only on
            // the kinds of line expected to carry them.
            if (line["event"] == "log" && line["level"] == "error") {
                errors.push_back(line["text"].get<std::string>());
            } else if (line["event"] == "page") {
                // A set, so a page shown twice counts once in the summary.
                pages.insert(line["index"].get<int>());
            }
        });
        // No frames are added after the script unless --frames asks for them.
        run.Play(script, options.frames.value_or(0));
        seconds = run.host().engine().time().time();
        frames = run.host().engine().time().frameCount();
        traceText = run.host().trace().Text();
        levels = LevelOutcomes(run.host().trace().Lines());
    }
    if (!traceOut.Close(err)) {
        return 1;
    }
    for (const std::string& error : errors) {
        err << "showcase: " << error << "\n";
    }

    // The report replays every vibration through the bridge, so it comes after the run's session
    // has let the bridge go.
    report::TourReport report;
    report.title = "Showcase tour: " + scriptFile + " on " + options.scene;
    report.tourPhone = options.device;
    report.motor = vibration::MotorOf(options.device);
    report.traceFile = traceOut.path();
    report.errors = errors;
    // The report is read from the text kept from the run, not from the file just written.
    std::istringstream traceLines(traceText);
    report.trace = report::ReadTrace(traceLines);
    OutputFile reportOut((folder / "report.html").string());
    if (!reportOut.Open(err)) {
        return 1;
    }
    report::WriteTourReport(reportOut.stream(), report);
    if (!reportOut.Close(err)) {
        return 1;
    }

    // wallStart was taken before the run, so this time also covers closing the trace and writing
    // the report.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << "showcase: toured " << options.scene << " with " << scriptFile
        << " headless: " << SecondsText(seconds) << " of game time in " << SecondsText(wall)
        << " on the clock, " << frames << " frames, " << pages.size()
        << (pages.size() == 1 ? " page" : " pages") << " shown\n";
    out << report::TourSummary(report) << "\n";
    if (!levels.empty()) {
        out << "runner levels:";
        for (std::size_t i = 0; i < levels.size(); ++i) {
            out << (i == 0 ? " " : ", ") << levels[i];
        }
        out << "\n";
    }
    // By page, in the order the tour felt them.
    std::vector<std::pair<std::string, int>> byPage;
    for (const report::TracedVibration& vibration : report.trace.vibrations) {
        const std::string where = vibration.where.empty() ? "before any page" : vibration.where;
        // Only neighbours are merged, so a page visited again gets a new entry: vibrations on A,
        // A, B, A print as "A (2), B (1), A (1)".
        if (byPage.empty() || byPage.back().first != where) {
            byPage.emplace_back(where, 0);
        }
        ++byPage.back().second;
    }
    if (!byPage.empty()) {
        out << "by page:";
        for (std::size_t i = 0; i < byPage.size(); ++i) {
            out << (i == 0 ? " " : ", ") << byPage[i].first << " (" << byPage[i].second << ")";
        }
        out << "\n";
    }
    if (!errors.empty()) {
        out << errors.size() << (errors.size() == 1 ? " error" : " errors")
            << " in the scene or the tour (listed above and in the report)\n";
    }
    out << "report: " << reportOut.path() << "\n";
    out << "trace: " << traceOut.path() << "\n";
    return errors.empty() ? 0 : 1;
}

}  // namespace vornik::showcase
