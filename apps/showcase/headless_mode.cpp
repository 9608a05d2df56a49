/*
 * Runs a scene without a window and turns the result into text and an exit code. Output files are
 * opened first, so a bad path ends the mode before any frame is played. During the run a listener
 * counts the error log lines; afterwards the summary is built from the recorded trace, the
 * device's calls and the objects in the engine. The summary and the dump therefore need a run that
 * has played and is still alive.
 */
#include "apps/showcase/headless_mode.h"

#include <optional>
#include <string>
#include <vector>

#include "apps/showcase/headless_run.h"
#include "apps/showcase/output_file.h"
#include "apps/showcase/scene_dump.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/host/input_script.h"
#include "platform/java/simulated_device_json.h"

namespace vornik::showcase {
namespace {

std::string Shorten(std::string text, std::size_t limit) {
    // The three dots count towards the limit: with 110, a 150-byte text keeps its first 107 bytes.
    // The limit must be at least 3, or the unsigned subtraction wraps around.
    if (text.size() > limit) {
        text = text.substr(0, limit - 3) + "...";
    }
    return text;
}

void PrintObject(std::ostream& out, const engine::SceneObject& object, int depth) {
    out << std::string(2 + depth * 2, ' ') << object.name;
    std::string types;
    for (const auto& component : object.components()) {
        types += (types.empty() ? "" : ", ") + component->TypeName();
    }
    if (!types.empty()) {
        out << ": " << types;
    }
    if (!object.activeSelf()) {
        out << " (inactive)";
    }
    out << "\n";
    for (const auto& child : object.children()) {
        PrintObject(out, *child, depth + 1);
    }
}

void PrintSummary(std::ostream& out, const Options& options, host::HeadlessHost& host) {
    engine::Engine& engine = host.engine();
    // Adding a half before the cast rounds to the nearest whole number: a 1/60 s frame time may
    // give a quotient just under 60, which plain truncation would print as 59.
    out << "showcase: ran " << options.scene << " headless for "
        << SecondsText(engine.time().time()) << " (" << engine.time().frameCount()
        << " frames of 1/" << static_cast<int>(1.0f / host.frameTime() + 0.5f) << " s)\n";
    std::vector<std::string> logs;
    std::vector<std::string> calls;
    std::vector<std::string> inputs;
    // Scene lines are printed as they are met, while log and input lines are held back so that
    // their counts can head their lists below the objects.
    for (const auto& line : host.trace().Lines()) {
        const std::string event = line["event"].get<std::string>();
        const std::string at = SecondsText(line["t"].get<double>());
        if (event == "scene") {
            out << "scene \"" << line["name"].get<std::string>() << "\" loaded at " << at << ": "
                << line["objects"].get<int>() << " objects\n";
        } else if (event == "log") {
            std::string text =
                "[" + line["level"].get<std::string>() + "] " + line["text"].get<std::string>();
            if (!line["context"].get<std::string>().empty()) {
                text += " (" + line["context"].get<std::string>() + ")";
            }
            logs.push_back(at + "  " + Shorten(text, 110));
        } else if (event == "input") {
            std::string text = line["action"].get<std::string>();
            if (line.contains("x")) {
                text += " at (" + std::to_string(line["x"].get<int>()) + ", " +
                        std::to_string(line["y"].get<int>()) + ")";
            }
            inputs.push_back(at + "  " + text);
        }
    }
    for (const java::DeviceCall& call : host.device().Calls()) {
        calls.push_back(SecondsText(call.time) + "  " + Shorten(java::DeviceCallText(call), 100));
    }
    out << "objects:\n";
    for (const auto& root : engine.ActiveScene().roots()) {
        PrintObject(out, *root, 0);
    }
    out << "input (" << inputs.size() << "):\n";
    for (const std::string& line : inputs) {
        out << "  " << line << "\n";
    }
    out << "log lines (" << logs.size() << "):\n";
    for (const std::string& line : logs) {
        out << "  " << line << "\n";
    }
    out << "vibrator calls (" << calls.size() << "):\n";
    for (const std::string& line : calls) {
        out << "  " << line << "\n";
    }
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    host::InputScript script;
    if (options.script) {
        script = LoadScript(*options.script);
    }
    for (const host::ScriptError& error : script.errors) {
        err << "showcase: " << error.Text() << "\n";
    }
    // Declared before the run because the run writes to this stream and so must be destroyed
    // first.
    std::optional<OutputFile> traceFile;
    std::ostream* traceOut = nullptr;
    if (options.trace) {
        if (*options.trace == "-") {
            traceOut = &out;
        } else {
            traceFile.emplace(*options.trace, "the trace");
            if (!traceFile->Open(err)) {
                return 1;
            }
            traceOut = &traceFile->stream();
        }
    }
    std::optional<OutputFile> dumpFile;
    if (options.dump) {
        dumpFile.emplace(*options.dump, "the dump");
        if (!dumpFile->Open(err)) {
            return 1;
        }
    }

    int sceneErrors = 0;
    HeadlessRun run(options, traceOut, [&](const nlohmann::ordered_json& line) {
        // The run's log lines do not reach standard error by themselves, so errors are repeated
        // here and counted for the exit code.
        if (line["event"] == "log" && line["level"] == "error") {
            ++sceneErrors;
            err << "showcase: " << line["text"].get<std::string>() << "\n";
        }
    });
    // Without --frames, a script brings no extra frames and the run ends with it; with no script
    // either, kDefaultFrames are played.
    run.Play(script, options.frames.value_or(options.script ? 0 : kDefaultFrames));

    // With the trace on standard output the summary is left out, so the two never mix. A null
    // traceOut also differs from &out, so a run without a trace gets its summary.
    if (traceOut != &out) {
        PrintSummary(out, options, run.host());
    }
    if (dumpFile) {
        WriteSceneDump(dumpFile->stream(), run.host().engine());
        if (!dumpFile->Close(err)) {
            return 1;
        }
    }
    return sceneErrors > 0 || !script.errors.empty() ? 1 : 0;
}

}  // namespace vornik::showcase
