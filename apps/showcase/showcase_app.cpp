/*
 * Turns the command line into a run of one scene: a headless tour with a report, a plain headless
 * run, the preview window or a picture taken in it. RunShowcase parses and checks the flags, then
 * hands the Options to RunTour, RunHeadless or RunWindow. Each of these builds an engine and a
 * host, attaches the page and play traces and only then calls PrepareEngine, so that the first
 * scene load is traced. Exit codes are 0 for success, 1 for a failed run and 2 for bad usage or an
 * output RunHeadless cannot open.
 */
#include "apps/showcase/showcase_app.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "apps/showcase/material_reload.h"
#include "apps/showcase/page_trace.h"
#include "apps/showcase/pattern_preview.h"
#include "apps/showcase/play_trace.h"
#include "apps/showcase/sample_components.h"
#include "apps/showcase/scene_dump.h"
#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/desktop/tour_report.h"
#include "platform/host/headless_host.h"
#include "platform/host/input_script.h"
#include "platform/host/target_resolver.h"
#include "platform/java/device_flags.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/host/ui_target_resolver.h"

namespace vornik::showcase {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShowcaseScene = "scenes/showcase.json";
constexpr const char* kShowcaseTour = "tours/showcase.tour";
constexpr const char* kTourFolder = "out/tour";
constexpr int kDefaultFrames = 180;  // three seconds at 60 frames per second

const std::string kUsage =
    std::string(
        "usage: showcase\n"
        "       showcase --tour [--scene FILE] [--script FILE] [--out DIR] [--seed N] "
        "[device flags]\n"
        "       showcase --headless [--scene FILE] [--script FILE] [--trace FILE] "
        "[--dump FILE] [--seed N] [--frames N] [device flags]\n"
        "       showcase --window [--scene FILE] [--script FILE] [--trace FILE] [--ahap FILE] "
        "[--seed N] [device flags]\n"
        "       showcase --screenshot FILE [--scene FILE] [--script FILE] [--trace FILE] "
        "[--frames N] [--ahap FILE] [--seed N] [device flags]\n\n"
        "Without arguments, opens the showcase in the preview window when there is a display;\n"
        "without one (or when the window cannot open) runs the headless tour instead.\n\n"
        "  --tour           run the scene headless through the tour, write the trace and an\n"
        "                   HTML report of every vibration to --out, print a summary\n"
        "  --headless       run without a window, print a summary of what happened\n"
        "  --window         open the phone-shaped preview window with the vibration monitor\n"
        "  --screenshot FILE  run the script (if any) in the window, render --frames N more\n"
        "                   frames (default 60; 1 after a script), save a PNG: any page, in\n"
        "                   any state\n"
        "  --ahap FILE      play a Core Haptics pattern on the phone when the window opens;\n"
        "                   a pattern file dropped on the window plays too\n"
        "  --scene FILE     the scene file (default scenes/showcase.json): as given when it\n"
        "                   exists, else relative to the assets folder (VORNIK_ASSETS_DIR)\n"
        "  --script FILE    the input script (docs/headless-host.md), found like --scene;\n"
        "                   for --tour the default is tours/showcase.tour; in the window it\n"
        "                   plays as the window opens\n"
        "  --out DIR        where --tour writes trace.jsonl and report.html (default out/tour)\n"
        "  --trace FILE     write the trace there, one JSON object per line ('-' for\n"
        "                   standard output, instead of the summary); not with --tour,\n"
        "                   whose trace is in --out\n"
        "  --dump FILE      after the last frame of --headless, write every object's path,\n"
        "                   tag, active flags and world pose there, one JSON object per line\n"
        "  --seed N         the engine's random seed (default 0)\n"
        "  --frames N       frames to run after the script (default 180 without a "
        "script)\n") +
    std::string(java::kDeviceFlagsUsage);

// Default stands for no mode flag at all; RunShowcase then picks the window or the tour by whether
// there is a display.
enum class Mode { Default, Tour, Headless, Window, Screenshot };

// An optional field is one whose absence matters: Parse refuses some flags by mode when they were
// given, and the runs choose their own fallback when they were not. Plain fields hold their
// default from the start.
struct Options {
    Mode mode = Mode::Default;
    std::optional<std::string> screenshot;
    std::string scene = kShowcaseScene;
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::optional<std::string> dump;
    std::string out = kTourFolder;
    std::uint64_t seed = 0;
    // Empty leaves the count to the run: none for a tour; 180 for a headless run, or none after a
    // script; 60 for a picture, or 1 after a script. A given 0 counts as a value and is not
    // replaced.
    std::optional<int> frames;
    std::optional<std::string> ahap;
    java::DeviceProfile device;
};

struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Returns the argument after the flag at index and moves index past both: called with 3, it
// returns args[4] and leaves index at 5. The value is not inspected, so one that begins with
// dashes is taken as it is. The reference points into args.
const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& index) {
    if (index + 1 >= args.size()) {
        throw UsageError(args[index] + " needs a value");
    }
    index += 2;
    return args[index - 1];
}

// Accepts only text that is a number from end to end: "60x", an empty text and a value too large
// for T are refused. "-1" fails for an unsigned T because from_chars reads no minus sign there,
// and for an int because it is below the minimum of 0 the caller passes.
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

// Reads the flags in any order and checks the combination once all are known, since a flag may
// come before the mode that rules it out. Throws UsageError at the first conflict.
Options Parse(const std::vector<std::string>& args) {
    Options options;
    // The mode flags in the order given, kept for the conflict check and the messages;
    // options.mode alone would remember only the last.
    std::vector<std::string> modes;
    bool outGiven = false;
    const auto choose = [&](Mode mode, const std::string& flag) {
        options.mode = mode;
        modes.push_back(flag);
    };
    // There is no increment: each branch moves i itself, ValueOf by two, and ParseDeviceFlag has
    // to move it when it returns true. flag refers to the element in args, so it still names the
    // flag after i has moved on.
    for (std::size_t i = 0; i < args.size();) {
        const std::string& flag = args[i];
        if (java::ParseDeviceFlag(args, i, options.device)) {
            continue;
        }
        if (flag == "--tour") {
            choose(Mode::Tour, flag);
            ++i;
        } else if (flag == "--headless") {
            choose(Mode::Headless, flag);
            ++i;
        } else if (flag == "--window") {
            choose(Mode::Window, flag);
            ++i;
        } else if (flag == "--screenshot") {
            options.screenshot = ValueOf(args, i);
            choose(Mode::Screenshot, flag);
        } else if (flag == "--scene") {
            options.scene = ValueOf(args, i);
        } else if (flag == "--script") {
            options.script = ValueOf(args, i);
        } else if (flag == "--trace") {
            options.trace = ValueOf(args, i);
        } else if (flag == "--dump") {
            options.dump = ValueOf(args, i);
        } else if (flag == "--out") {
            options.out = ValueOf(args, i);
            outGiven = true;
            if (options.out.empty()) {
                throw UsageError("--out needs a folder, not an empty name");
            }
        } else if (flag == "--seed") {
            options.seed = Number<std::uint64_t>(flag, ValueOf(args, i), 0);
        } else if (flag == "--frames") {
            options.frames = Number<int>(flag, ValueOf(args, i), 0);
        } else if (flag == "--ahap") {
            options.ahap = ValueOf(args, i);
        } else {
            throw UsageError("unknown argument '" + flag + "'");
        }
    }
    // --window with --screenshot is the screenshot: it is taken in the window.
    std::erase_if(modes, [&](const std::string& mode) {
        return mode == "--window" && options.screenshot.has_value();
    });
    // With "--screenshot a.png --window" the last call to choose left the mode at Window, so it is
    // set back here, whatever the order was.
    if (options.screenshot) {
        options.mode = Mode::Screenshot;
    }
    // From here on at most one mode flag is left, and modes[0] exists whenever the mode is not
    // Default. The messages below rely on that.
    if (modes.size() > 1) {
        throw UsageError(modes[0] + " and " + modes[1] + " cannot be combined");
    }
    if (options.ahap && (options.mode == Mode::Tour || options.mode == Mode::Headless)) {
        throw UsageError("--ahap plays in the preview window; it does not go with " + modes[0]);
    }
    // A flag that would do nothing in the mode chosen is refused rather than ignored.
    const bool windowed = options.mode == Mode::Window || options.mode == Mode::Screenshot;
    if (outGiven && options.mode != Mode::Tour && options.mode != Mode::Default) {
        throw UsageError("--out is where --tour writes; it does not go with " + modes[0]);
    }
    if (options.trace && options.mode == Mode::Tour) {
        throw UsageError("--tour writes its trace to --out; --trace does not go with it");
    }
    if (options.frames && options.mode == Mode::Window) {
        throw UsageError(
            "--window runs until it is closed; --frames goes with --screenshot, "
            "--headless or --tour");
    }
    // This check also fires in the default mode, where modes is empty, so the message needs its
    // own words for that case.
    if (options.dump && options.mode != Mode::Headless) {
        throw UsageError("--dump is written after a --headless run; it does not go with " +
                         (modes.empty() ? std::string("the default run") : modes[0]));
    }
    if (options.trace && *options.trace == "-" && windowed) {
        throw UsageError(
            "--trace - writes to standard output, which the window does not use; "
            "give a file");
    }
    return options;
}

// The limit includes the three dots: with 110, a longer text keeps its first 107 bytes. The limit
// must be at least 3, or the subtraction would wrap round.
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

// Prints the object with its component types, then its children two spaces further in: a root is
// indented by 2 spaces and its grandchild by 6.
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

// Goes through the trace once and sorts it by event: scene lines are printed as they are met,
// while log and input lines are collected, because the heading of each section gives its count.
// The vibrator calls come from the device's own record instead. Call it after the run, while the
// host is still alive.
void PrintSummary(std::ostream& out, const Options& options, host::HeadlessHost& host) {
    engine::Engine& engine = host.engine();
    // Adding 0.5 before the cast rounds to the nearest whole rate; truncation alone could turn a
    // frame time of 1/60, which a float cannot hold exactly, into 59.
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

// The runner's levels, in the order the game plays them; they follow the first scene in the
// build list, so the wrap after the last one returns to it.
constexpr std::array<const char*, 5> kRunnerLevels = {
    "scenes/tutorial0.json", "scenes/tutorial1.json", "scenes/tutorial2.json", "scenes/level.json",
    "scenes/level2.json"};

// Both names are resolved first, so a level given by its full path still matches its entry in the
// list. If the files cannot be compared, equivalent sets the error and returns false, which counts
// as not the same.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(scene_data::ResolveSceneFile(a), scene_data::ResolveSceneFile(b), error);
}

}  // namespace

// Registers the components and the UI targets before any scene is loaded, then gives the engine a
// build list of the chosen scene and the runner's levels. A scene that is not one of the levels
// sits at 0, with the five levels at 1 to 5.
void PrepareEngine(engine::Engine& engine, const std::string& scene) {
    RegisterShowcaseComponents(scene_data::Registry(engine));
    host::RegisterUiTargetResolver(engine);
    std::vector<engine::SceneSource> scenes = {scene_data::SceneFile(scene)};
    int first = 0;
    for (const char* level : kRunnerLevels) {
        // A level given as the scene keeps its place in the order, and the showcase takes the
        // front instead. For scenes/tutorial1.json the list already holds two entries, so first
        // becomes 2, the index the level gets from the push below.
        if (SameFile(scene, level)) {
            first = static_cast<int>(scenes.size());
            scenes.front() = scene_data::SceneFile(kShowcaseScene);
        }
        scenes.push_back(scene_data::SceneFile(level));
    }
    // LoadScene is given an index into this list, so the list has to be set first.
    engine.SetBuildList(std::move(scenes));
    engine.LoadScene(first);
}

namespace {

// The scene run headless through a script, every line of its trace written to `traceOut` (none
// when null) and shown to `listen` as it is written. The run's log lines go to the trace, not to
// standard error.
class HeadlessRun {
  public:
    // The output and the listener are attached before PrepareEngine, so they miss nothing the
    // scene load writes. The stream and whatever listen captures by reference must outlive the
    // run.
    HeadlessRun(const Options& options, std::ostream* traceOut,
                std::function<void(const nlohmann::ordered_json&)> listen)
        : _engine(engine::EngineOptions{options.seed}),
          _host(_engine, host::HeadlessOptions{1.0f / 60.0f, options.device}),
          _pages(_engine, _host.trace()),
          _plays(_engine, _host.trace()) {
        _host.trace().SetOutput(traceOut);
        _host.trace().AddListener(std::move(listen));
        PrepareEngine(_engine, options.scene);
    }

    // The scene's first frame (it loads then), the script, then `frames` more.
    void Play(const host::InputScript& script, int frames) {
        _host.Frames(1);
        _host.Run(script);
        _host.Frames(frames);
    }

    host::HeadlessHost& host() { return _host; }

  private:
    // Members are built in this order and destroyed in reverse, and the order matters. The
    // logger's scope is in place before the engine exists and until it is gone; the two traces
    // come last because they hook into the engine and write to the host's trace.
    log::Logger _quiet;
    const log::ScopedLogger _scope{_quiet};
    engine::Engine _engine;
    host::HeadlessHost _host;
    PageTrace _pages;
    PlayTrace _plays;
};

// The script as given on the command line, its messages naming it that way.
host::InputScript LoadScript(const std::string& file) {
    host::InputScript script = host::LoadInputScript(scene_data::ResolveSceneFile(file).string());
    script.file = file;
    for (host::ScriptError& error : script.errors) {
        error.file = script.file;
    }
    return script;
}

// errno has to be set to 0 before the stream call in question, or a stale reason from earlier
// could be printed. A stream can also fail without setting it, and the message then carries no
// reason.
std::string SystemReason() {
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

// Thrown when the window cannot open and the caller would rather fall back than fail.
struct NoWindow {
    std::string reason;
};

// The scene in the desktop preview: the same session (simulated phone, bridge, trace) as headless,
// drawn in a window.
int RunWindow(const Options& options, std::ostream& out, std::ostream& err, bool fallBack) {
    // Script errors stop this run before the window opens, whereas RunHeadless and RunTour report
    // them and still run.
    std::optional<host::InputScript> script;
    if (options.script) {
        script = LoadScript(*options.script);
        for (const host::ScriptError& error : script->errors) {
            err << "showcase: " << error.Text() << "\n";
        }
        if (!script->errors.empty()) {
            return 1;
        }
    }
    // Declared before the engine and the host so that it is destroyed after them: the session's
    // trace writes to this stream.
    std::ofstream traceOut;
    if (options.trace) {
        errno = 0;
        traceOut.open(*options.trace);
        if (!traceOut) {
            err << "showcase: cannot write " << *options.trace << SystemReason() << "\n";
            return 1;
        }
    }
    engine::Engine engine(engine::EngineOptions{options.seed});
    // The script is played as headless runs play it, each frame being the window's.
    host::HeadlessHost driver(engine, host::HeadlessOptions{1.0f / 60.0f, options.device});
    host::HostSession& session = driver.session();
    if (options.trace) {
        session.trace().SetOutput(&traceOut);
    }
    // Both traces are attached before PrepareEngine, since a scene loaded earlier would get no
    // page line.
    const PageTrace pages(engine, session.trace());
    const PlayTrace plays(engine, session.trace());
    PrepareEngine(engine, options.scene);
    // A designer edits materials while the window runs; a screenshot is one picture, no session.
    std::optional<MaterialReload> reload;
    if (!options.screenshot) {
        reload.emplace(engine, scene_data::AssetsFolder() / "haptics");
    }
    desktop::DesktopOptions window;
    window.phone.device = options.device;
    // A picture needs no display: SDL's off-screen driver draws it just the same.
    window.allowOffscreen = options.screenshot.has_value();
    window.audio = !options.screenshot;
    window.pace = !options.screenshot;
    window.onFileDropped = [](const fs::path& file) { PlayPatternFile(file.string()); };
    // The handler covers the window's whole life, not just its opening: a WindowError thrown by a
    // later frame would end there too.
    try {
        desktop::DesktopHost preview(engine, session.device(), window);
        if (options.ahap) {
            // Its messages are in the log, which the window and standard error show.
            if (PlayPatternFile(*options.ahap).failed) {
                err << "showcase: " << *options.ahap << " was not played\n";
                return 1;
            }
        }
        if (script) {
            // From here on, each frame the driver steps is passed to the window. The tick refers
            // to preview, which lives only in this block, so the driver must run no frames after
            // it.
            driver.SetTick([&preview](float dt) { preview.Frame(dt); });
            driver.Frames(1);  // the scene's first frame, as a headless run has it
            // Commands that fail are reported, but they neither stop the run nor change the exit
            // code.
            if (const int failed = driver.Run(*script); failed > 0) {
                err << "showcase: " << failed << " command" << (failed == 1 ? "" : "s") << " of "
                    << *options.script << " could not be carried out (see the log)\n";
            }
        }
        if (!options.screenshot) {
            out << "showcase: " << options.scene
                << " in the preview window; close the window to quit\n";
            preview.Run();
            return 0;
        }
        // After a script the picture is of the state it left: one frame more unless asked.
        const int frames = options.frames.value_or(script ? 1 : 60);
        std::string error;
        if (!desktop::SaveScreenshot(preview, frames, *options.screenshot, &error)) {
            err << "showcase: " << error << "\n";
            return 1;
        }
        out << "showcase: screenshot of " << options.scene << " written to " << *options.screenshot
            << "\n";
        return 0;
    } catch (const desktop::WindowError& error) {
        // The throw unwinds the whole function, so this engine and its session are gone before
        // RunShowcase starts the tour, which builds its own.
        if (fallBack) {
            throw NoWindow{error.what()};
        }
        err << "showcase: " << error.what() << " (run with --tour or --headless instead)\n";
        return 1;
    }
}

// The tour: the scene run headless through the tour's script, its trace kept as a file, and the
// report of every vibration beside what lesser phones would play.
int RunTour(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string scriptFile = options.script.value_or(kShowcaseTour);
    const fs::path folder(options.out);
    const fs::path traceFile = folder / "trace.jsonl";
    const fs::path reportFile = folder / "report.html";
    std::error_code failed;
    // A folder that already exists is no error. The trace file is opened before the run as well,
    // so a path that cannot be written is found before the tour is played.
    fs::create_directories(folder, failed);
    if (failed) {
        err << "showcase: cannot make the folder " << folder.string() << ": " << failed.message()
            << "\n";
        return 1;
    }
    errno = 0;
    std::ofstream traceOut(traceFile);
    if (!traceOut) {
        err << "showcase: cannot write " << traceFile.string() << SystemReason() << "\n";
        return 1;
    }

    // Errors in the script do not stop the tour. They share one list with the errors the scene
    // logs, and that list is printed, put in the report and turned into exit code 1.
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
    {
        // The listener collects errors and page numbers while the tour plays; pages is a set, so a
        // page shown twice counts once. The time, the frame count and the trace text are copied
        // out below because the run ends with this block.
        HeadlessRun run(options, &traceOut, [&](const nlohmann::ordered_json& line) {
            if (line["event"] == "log" && line["level"] == "error") {
                errors.push_back(line["text"].get<std::string>());
            } else if (line["event"] == "page") {
                pages.insert(line["index"].get<int>());
            }
        });
        run.Play(script, options.frames.value_or(0));
        seconds = run.host().engine().time().time();
        frames = run.host().engine().time().frameCount();
        traceText = run.host().trace().Text();
    }
    traceOut.close();
    // Text may sit in the stream's buffer until close, so a full disk can show up only now.
    if (!traceOut) {
        err << "showcase: cannot write " << traceFile.string() << SystemReason() << "\n";
        return 1;
    }
    for (const std::string& error : errors) {
        err << "showcase: " << error << "\n";
    }

    // The report replays every vibration through the bridge, so it comes after the run's session
    // has let the bridge go.
    desktop::TourReport report;
    report.title = "Showcase tour: " + scriptFile + " on " + options.scene;
    report.tourPhone = options.device;
    report.traceFile = traceFile.string();
    report.errors = errors;
    std::istringstream traceLines(traceText);
    report.trace = desktop::ReadTrace(traceLines);
    errno = 0;
    std::ofstream reportOut(reportFile);
    if (reportOut) {
        desktop::WriteTourReport(reportOut, report);
        reportOut.close();
    }
    // One check serves two cases: a file that did not open, and one whose writing or closing
    // failed.
    if (!reportOut) {
        err << "showcase: cannot write " << reportFile.string() << SystemReason() << "\n";
        return 1;
    }

    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << "showcase: toured " << options.scene << " with " << scriptFile
        << " headless: " << Seconds(seconds) << " of game time in " << Seconds(wall)
        << " on the clock, " << frames << " frames, " << pages.size()
        << (pages.size() == 1 ? " page" : " pages") << " shown\n";
    out << desktop::TourSummary(report) << "\n";
    // By page, in the order the tour felt them.
    std::vector<std::pair<std::string, int>> byPage;
    // Counts stretches of neighbouring vibrations, not totals per page: for pages A, A, B, A the
    // line reads A (2), B (1), A (1).
    for (const desktop::TracedVibration& vibration : report.trace.vibrations) {
        const std::string where = vibration.where.empty() ? "before any page" : vibration.where;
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
    out << "report: " << reportFile.string() << "\n";
    out << "trace: " << traceFile.string() << "\n";
    // The report and the trace are on disk either way; 1 tells the caller that errors were found
    // along the way.
    return errors.empty() ? 0 : 1;
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    host::InputScript script;
    if (options.script) {
        script = LoadScript(*options.script);
    }
    for (const host::ScriptError& error : script.errors) {
        err << "showcase: " << error.Text() << "\n";
    }
    std::ofstream traceFile;
    // Null means that no trace is written out. With "-" it is out itself, and the comparison after
    // the run then leaves out the summary, which would otherwise mix with the JSON lines.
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

    std::ofstream dumpFile;
    // Opened before the run, so a path that cannot be written ends with 2 at once and not after
    // all the frames.
    if (options.dump) {
        dumpFile.open(*options.dump);
        if (!dumpFile) {
            err << "showcase: cannot write the dump to " << *options.dump << "\n";
            return 2;
        }
    }

    int sceneErrors = 0;
    // Scene errors are printed as they happen and counted for the exit code. The trace stream is
    // declared above, so it outlives the run that writes to it.
    HeadlessRun run(options, traceOut, [&](const nlohmann::ordered_json& line) {
        if (line["event"] == "log" && line["level"] == "error") {
            ++sceneErrors;
            err << "showcase: " << line["text"].get<std::string>() << "\n";
        }
    });
    run.Play(script, options.frames.value_or(options.script ? 0 : kDefaultFrames));

    if (traceOut != &out) {
        PrintSummary(out, options, run.host());
    }
    if (options.dump) {
        WriteSceneDump(dumpFile, run.host().engine());
        // Closing writes out what is still buffered, so the check after it also covers the last
        // lines of the dump.
        dumpFile.close();
        if (!dumpFile) {
            err << "showcase: cannot write the dump to " << *options.dump << "\n";
            return 1;
        }
    }
    return sceneErrors > 0 || !script.errors.empty() ? 1 : 0;
}

}  // namespace

bool DisplayAvailable() {
    // Whether SDL can use it is found out by opening the window: one attempt, and its failure
    // says why in one line.
    return desktop::Window::DisplayNamed();
}

// Help is answered only when it is the sole argument; next to others it goes through Parse like
// any flag. A usage error returns 2 before any engine or file is touched.
int RunShowcase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& environment) {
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
    switch (options.mode) {
        case Mode::Default: {
            // The caller's own check is used when the environment has one, and DisplayAvailable is
            // asked only otherwise.
            const bool display =
                environment.displayAvailable ? environment.displayAvailable() : DisplayAvailable();
            if (!display) {
                return RunTour(options, out, err);
            }
            // This is the one call that allows the fallback; with --window or --screenshot the
            // same failure is printed and returns 1.
            try {
                return RunWindow(options, out, err, true);
            } catch (const NoWindow& none) {
                err << "showcase: " << none.reason << "; running the headless tour instead\n";
                return RunTour(options, out, err);
            }
        }
        case Mode::Tour:
            return RunTour(options, out, err);
        case Mode::Window:
        case Mode::Screenshot:
            return RunWindow(options, out, err, false);
        case Mode::Headless:
            break;
    }
    return RunHeadless(options, out, err);
}

}  // namespace vornik::showcase
