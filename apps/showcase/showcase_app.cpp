#include "apps/showcase/showcase_app.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "apps/showcase/sample_components.h"
#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/headless_host.h"
#include "platform/host/input_script.h"
#include "platform/java/device_flags.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/ui/ui_target_resolver.h"

namespace vornik::showcase {
namespace {

constexpr const char* kSampleScene = "scenes/sample.json";
constexpr int kDefaultFrames = 180;  // three seconds at 60 frames per second
// What the run without arguments does: wait, press once, let the vibration play out.
constexpr const char* kBuiltInScript =
    "seconds 1\n"
    "press 540 1200\n"
    "frames 1\n"
    "release\n"
    "seconds 2\n";

const std::string kUsage =
    std::string(
        "usage: showcase\n"
        "       showcase --headless --scene FILE [--script FILE] [--trace FILE] "
        "[--seed N] [--frames N] [device flags]\n"
        "       showcase --window [--scene FILE] [--seed N] [device flags]\n"
        "       showcase --screenshot FILE [--frames N] [--scene FILE] [device flags]\n\n"
        "Without arguments, runs the sample scene headless for a few seconds with a short\n"
        "built-in script and prints a summary of what happened.\n\n"
        "  --headless       run without a window\n"
        "  --window         open the phone-shaped preview window with the vibration monitor\n"
        "  --screenshot FILE  render --frames N frames (default 60) in the window, save a PNG\n"
        "  --scene FILE     the scene file: as given when it exists, else relative to the\n"
        "                   assets folder (VORNIK_ASSETS_DIR)\n"
        "  --script FILE    the input script (docs/headless-host.md), found like --scene\n"
        "  --trace FILE     write the trace there, one JSON object per line ('-' for\n"
        "                   standard output, instead of the summary)\n"
        "  --seed N         the engine's random seed (default 0)\n"
        "  --frames N       frames to run after the script (default 180 without a "
        "script)\n") +
    std::string(java::kDeviceFlagsUsage);

struct Options {
    bool headless = false;
    bool window = false;
    std::optional<std::string> screenshot;
    std::string scene = kSampleScene;
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::uint64_t seed = 0;
    std::optional<int> frames;
    java::DeviceProfile device;
};

struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& index) {
    if (index + 1 >= args.size()) {
        throw UsageError(args[index] + " needs a value");
    }
    index += 2;
    return args[index - 1];
}

template <class T>
T Number(const std::string& flag, const std::string& text, T minimum) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum) {
        throw UsageError(flag + ": '" + text + "' is not a whole number of at least " +
                         std::to_string(minimum));
    }
    return value;
}

Options Parse(const std::vector<std::string>& args) {
    Options options;
    if (args.empty()) {
        options.headless = true;
        return options;
    }
    for (std::size_t i = 0; i < args.size();) {
        const std::string& flag = args[i];
        if (java::ParseDeviceFlag(args, i, options.device)) {
            continue;
        }
        if (flag == "--headless") {
            options.headless = true;
            ++i;
        } else if (flag == "--window") {
            options.window = true;
            ++i;
        } else if (flag == "--screenshot") {
            options.screenshot = ValueOf(args, i);
        } else if (flag == "--scene") {
            options.scene = ValueOf(args, i);
        } else if (flag == "--script") {
            options.script = ValueOf(args, i);
        } else if (flag == "--trace") {
            options.trace = ValueOf(args, i);
        } else if (flag == "--seed") {
            options.seed = Number<std::uint64_t>(flag, ValueOf(args, i), 0);
        } else if (flag == "--frames") {
            options.frames = Number<int>(flag, ValueOf(args, i), 0);
        } else {
            throw UsageError("unknown argument '" + flag + "'");
        }
    }
    if (!options.headless && !options.window && !options.screenshot) {
        throw UsageError("choose --headless, --window or --screenshot FILE");
    }
    return options;
}

std::string Shorten(std::string text, std::size_t limit) {
    if (text.size() > limit) {
        text = text.substr(0, limit - 3) + "...";
    }
    return text;
}

std::string Seconds(double t) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << t << " s";
    return text.str();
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
    out << "showcase: ran " << options.scene << " headless for " << Seconds(engine.time().time())
        << " (" << engine.time().frameCount() << " frames of 1/"
        << static_cast<int>(1.0f / host.frameTime() + 0.5f) << " s)\n";
    std::vector<std::string> logs;
    std::vector<std::string> calls;
    std::vector<std::string> inputs;
    for (const auto& line : host.trace().Lines()) {
        const std::string event = line["event"].get<std::string>();
        const std::string at = Seconds(line["t"].get<double>());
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
        calls.push_back(Seconds(call.time) + "  " + Shorten(java::DeviceCallText(call), 100));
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

// The scene in the desktop preview: the same session (simulated phone, bridge, trace) as headless,
// drawn in a window.
int RunWindow(const Options& options, std::ostream& out, std::ostream& err) {
    engine::Engine engine(engine::EngineOptions{options.seed});
    RegisterShowcaseComponents(scene_data::Registry(engine));
    ui::RegisterUiTargetResolver(engine);
    host::HostSession session(engine, options.device);
    engine.SetBuildList({scene_data::SceneFile(options.scene)});
    engine.LoadScene(0);
    desktop::DesktopOptions window;
    window.phone.device = options.device;
    try {
        desktop::DesktopHost preview(engine, session.device(), window);
        if (!options.screenshot) {
            preview.Run();
            return 0;
        }
        std::string error;
        if (!desktop::SaveScreenshot(preview, options.frames.value_or(60), *options.screenshot,
                                     &error)) {
            err << "showcase: " << error << "\n";
            return 1;
        }
        out << "showcase: screenshot of " << options.scene << " written to " << *options.screenshot
            << "\n";
        return 0;
    } catch (const desktop::WindowError& error) {
        err << "showcase: " << error.what() << " (run with --headless instead)\n";
        return 1;
    }
}

}  // namespace

int RunShowcase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    Options options;
    try {
        options = Parse(args);
    } catch (const std::invalid_argument& error) {
        err << "showcase: " << error.what() << "\n(see showcase --help)\n";
        return 2;
    }
    if (options.window || options.screenshot) {
        return RunWindow(options, out, err);
    }

    host::InputScript script;
    if (options.script) {
        script = host::LoadInputScript(scene_data::ResolveSceneFile(*options.script).string());
        script.file = *options.script;  // messages name it as it was given
        for (host::ScriptError& error : script.errors) {
            error.file = script.file;
        }
    } else if (args.empty()) {
        script = host::ParseInputScript(kBuiltInScript, "built-in script");
    }
    for (const host::ScriptError& error : script.errors) {
        err << "showcase: " << error.Text() << "\n";
    }
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options.trace) {
        if (*options.trace == "-") {
            traceOut = &out;
        } else {
            traceFile.open(*options.trace);
            if (!traceFile) {
                err << "showcase: cannot write the trace to " << *options.trace << "\n";
                return 2;
            }
            traceOut = &traceFile;
        }
    }

    // The run's log lines go to the trace (and the summary), not to standard error.
    log::Logger quiet;
    const log::ScopedLogger scope(quiet);
    engine::Engine engine(engine::EngineOptions{options.seed});
    RegisterShowcaseComponents(scene_data::Registry(engine));
    ui::RegisterUiTargetResolver(engine);
    host::HeadlessHost host(engine, host::HeadlessOptions{1.0f / 60.0f, options.device});
    host.trace().SetOutput(traceOut);
    int sceneErrors = 0;
    host.trace().AddListener([&](const nlohmann::ordered_json& line) {
        if (line["event"] == "log" && line["level"] == "error") {
            ++sceneErrors;
            err << "showcase: " << line["text"].get<std::string>() << "\n";
        }
    });
    engine.SetBuildList({scene_data::SceneFile(options.scene)});
    engine.LoadScene(0);
    host.Frames(1);  // the scene loads at the start of the first frame
    host.Run(script);
    host.Frames(options.frames.value_or(options.script || args.empty() ? 0 : kDefaultFrames));

    if (traceOut != &out) {
        PrintSummary(out, options, host);
    }
    return sceneErrors > 0 || !script.errors.empty() ? 1 : 0;
}

}  // namespace vornik::showcase
