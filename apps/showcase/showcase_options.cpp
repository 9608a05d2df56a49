/*
 * Holds the help text and turns the argument list into an Options value in two stages. A loop
 * first reads the flags, with ValueOf and Number taking their values; a chain of checks then looks
 * at the finished result and refuses combinations, so flags may come in any order. Each refusal is
 * a thrown UsageError, which RunShowcase catches to print its text and return 2.
 */
#include "apps/showcase/showcase_options.h"

#include <algorithm>
#include <charconv>

#include "platform/java/device_flags.h"
#include "playback/android/on_off_rendering_name.h"

namespace vornik::showcase {

// The defaults named in the text (180 frames, out/tour, the scene and tour files) are written out
// by hand, not taken from the constants in showcase_options.h, so a changed constant needs a
// change here too.
const std::string kUsage =
    std::string(
        "usage: showcase\n"
        "       showcase --tour [--scene FILE] [--script FILE] [--out DIR] [--seed N] "
        "[--on-off RULE] [device flags]\n"
        "       showcase --headless [--scene FILE] [--script FILE] [--trace FILE] "
        "[--dump FILE] [--seed N] [--frames N] [--on-off RULE] [device flags]\n"
        "       showcase --window [--scene FILE] [--script FILE] [--trace FILE] [--ahap FILE]\n"
        "                [--material FILE] "
        "[--seed N] [--on-off RULE] [device flags]\n"
        "       showcase --screenshot FILE [--scene FILE] [--script FILE] [--trace FILE] "
        "[--frames N] [--ahap FILE] [--material FILE] [--seed N] [--on-off RULE] [device flags]\n\n"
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
        "  --material FILE  play a haptic material file on the phone when the window opens,\n"
        "                   in a player of its own; a material dropped on the window plays\n"
        "                   too, and the monitor's Replay plays the last again\n"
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
        "script)\n"
        "  --on-off RULE    how a phone without amplitude control plays: threshold (default),\n"
        "                   each 5 ms step on above 125; or pulse, on/off pulses felt as the\n"
        "                   amplitudes on the phone's motor (docs/actuator-model.md)\n") +
    std::string(java::kDeviceFlagsUsage);

namespace {

// Returns the word after the flag and moves index past both: with five arguments, index 3 returns
// args[4] and becomes 5, while index 4 throws. The word is taken whatever it looks like, which
// lets "--trace -" through. The reference points into args, so it lives as long as the caller's
// list.
const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& index) {
    if (index + 1 >= args.size()) {
        throw UsageError(args[index] + " needs a value");
    }
    index += 2;
    return args[index - 1];
}

// Accepts text only when the number uses all of it: "12x" stops early, "" and " 5" do not start,
// and a number too large for T reports an error, all refused alike. A signed T reads "-1" and
// fails on the minimum; an unsigned one does not read the minus at all.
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

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    // Keeps the mode flags as typed, while options.mode holds just the last one; the checks after
    // the loop need the list to find clashes and to name the flag in their messages.
    std::vector<std::string> modes;
    // options.out starts with a default, so its value cannot tell whether --out was given.
    bool outGiven = false;
    const auto choose = [&](Mode mode, const std::string& flag) {
        options.mode = mode;
        modes.push_back(flag);
    };
    // There is no step here: the branches move i themselves, by one for a bare flag or by two
    // through ValueOf. ParseDeviceFlag must likewise move i on when it returns true, or the loop
    // would not end.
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
            // ValueOf moves i on, but flag refers to the element itself and still names
            // --screenshot on the next line.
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
        } else if (flag == "--material") {
            options.material = ValueOf(args, i);
        } else if (flag == "--on-off") {
            const std::string& text = ValueOf(args, i);
            const auto rendering =
                Vornik::HapticProviders::GenericAndroidDevice::ParseOnOffRendering(text);
            if (!rendering) {
                // The two names are spelled out by hand, while ParseOnOffRendering decides what is
                // accepted, so a new rule needs this text changed too.
                throw UsageError("--on-off: '" + text + "' is not one of threshold, pulse");
            }
            options.onOff = *rendering;
        } else {
            throw UsageError("unknown argument '" + flag + "'");
        }
    }
    // --window with --screenshot is the screenshot: it is taken in the window.
    std::erase_if(modes, [&](const std::string& mode) {
        return mode == "--window" && options.screenshot.has_value();
    });
    // After "--screenshot a.png --window" the loop leaves Mode::Window, the last one chosen, so
    // the mode is set again here.
    if (options.screenshot) {
        options.mode = Mode::Screenshot;
    }
    // With --window dropped above, "--window --screenshot a.png" leaves one entry and passes;
    // "--tour --screenshot a.png" keeps two and is refused.
    if (modes.size() > 1) {
        throw UsageError(modes[0] + " and " + modes[1] + " cannot be combined");
    }
    // modes[0] exists here, as Tour and Headless are set only together with an entry in modes. The
    // default run passes, since it may open the window.
    if (options.ahap && (options.mode == Mode::Tour || options.mode == Mode::Headless)) {
        throw UsageError("--ahap plays in the preview window; it does not go with " + modes[0]);
    }
    if (options.material && (options.mode == Mode::Tour || options.mode == Mode::Headless)) {
        throw UsageError("--material plays in the preview window; it does not go with " + modes[0]);
    }
    // A flag that would do nothing in the mode chosen is refused rather than ignored.
    const bool windowed = options.mode == Mode::Window || options.mode == Mode::Screenshot;
    // The default run may keep --out, because it falls back to the tour when no window opens.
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
    // The default run is refused here as well, and then modes is empty, so modes[0] must not be
    // read.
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

}  // namespace vornik::showcase
