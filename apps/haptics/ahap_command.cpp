// haptics ahap: writes a buffer of intensity samples, or a haptic material's sampled vibration,
// as a Core Haptics pattern; checks a pattern file; or plays any pattern file on a simulated
// Android phone, rendered into the players' waveform.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/haptics/command.h"
#include "apps/haptics/phone_session.h"
#include "apps/haptics/player_session.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/ios/check_ahap.h"
#include "playback/ios/ios_utilities.h"
#include "playback/ios/pattern_file.h"
#include "playback/ios/render_ahap.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tools {
namespace {

using playback::ios::iOSUtilities;
using playback::ios::Problem;
using playback::ios::Severity;

// Sorts the words after the command's name into one of four jobs and runs it, with results on one
// stream, complaints on the other and an exit code back. Run gathers the options into a map, then
// hands a file to Check, Play or Sample, or builds a pattern itself from the samples typed on the
// command line. Check and Play share ReadPattern, so an unreadable file ends both with 2 before
// they print a result. Sample and the typed samples meet in BufferToAHAP, one bringing a player's
// amplitudes and the other the numbers given.
constexpr double kStepDifference =
    playback::ios::RenderedPattern::VALUE_StepSeconds -
    static_cast<double>(playback::AMobileHapticsReader::PATTERN_STEP);
// Compared with a tolerance because the two constants may differ in type: 0.005 held as a float
// and widened to double is about 1.1e-10 away from the double 0.005, well inside 1e-9. A real
// change to either step stops the build here, before Play could send a waveform timed differently
// from a player's.
static_assert(kStepDifference < 1e-9 && kStepDifference > -1e-9,
              "the rendering steps as the players do");

// Joined at start-up because parts of it are shared with other commands and the size limit is
// computed. The limit is an integer division by 1 MiB, so one that is not a whole number of MiB
// would be shown rounded down.
const std::string kUsage =
    std::string(
        "usage: haptics ahap --buffer V1,V2,... [--sharpness S] [--duration D] [--timestep T]\n"
        "       haptics ahap FILE [--sharpness S]\n"
        "       haptics ahap --check FILE [--strict]\n"
        "       haptics ahap --play FILE [device flags] [--log-level LEVEL] [--on-off RULE] "
        "[--json]\n"
        "\n"
        "The first form prints the pattern of one continuous event of D seconds whose intensity\n"
        "follows the samples, one every T seconds (default 0.005); S is the event's sharpness,\n"
        "0..1 (default 0.5), D defaults to the number of samples times T. Samples outside 0..1\n"
        "are clamped, with a warning; longer than 30 s, the pattern is consecutive events of at\n"
        "most 30 s. --buffer \"\" is an empty buffer (the event alone); without --buffer there\n"
        "is no buffer and nothing is printed.\n"
        "\n"
        "The second form samples a haptic material as a player does and writes its vibration: one\n"
        "sample per 5 ms step (amplitude / 255), timestep 0.005, lasting the vibration's length.\n"
        "Exit 1 when the renderer rejects the material or cannot be loaded.\n"
        "\n"
        "The third form checks a pattern file by the format's rules: one line per problem,\n"
        "\"path: error: problem\" or \"path: warning: problem\", or \"ok\" when there is none.\n"
        "Exit 0 with warnings only, 1 with any error; --strict counts warnings as errors.\n"
        "\n"
        "The fourth form renders a pattern file into the 5 ms amplitude waveform our players use\n"
        "(docs/core-haptics.md has the rules) and plays it through the vibration bridge on a\n"
        "simulated phone: it prints the waveform, then the bridge's log lines and the phone's\n"
        "calls (--json: JSON lines, the first {\"waveform\":...}). What a vibrator cannot play\n"
        "(audio events, sharpness) is named on standard error. Exit 1 when the pattern has\n"
        "errors.\n"
        "  --log-level LEVEL   the bridge's: disabled, info or warning (default)\n") +
    std::string(kOnOffUsage) + std::string(kPhoneFlagUsage) + std::string(java::kDeviceFlagsUsage) +
    "\nExit 2 for a usage error or a file that cannot be read (pattern files up to " +
    std::to_string(playback::ios::VALUE_MaxPatternFileBytes / (1024 * 1024)) + " MiB).\n";

// Returns the usage exit code itself, so a caller can report and leave in one statement. In this
// namespace the name hides the exception type of the same name, which is why Run throws that one
// as tools::UsageError.
int UsageError(std::ostream& err, const std::string& what) {
    err << "haptics ahap: " << what << "\n(see haptics ahap --help)\n";
    return 2;
}

// Log lines (the writer's warnings) go to standard error while it lives.
class LogToErr {
  public:
    // The sink keeps a reference to `err` and the logger keeps the sink's address, so the stream
    // must outlive this object. The members are built in the order sink, logger, scope and
    // destroyed in reverse, so the scope ends while the logger and its sink still exist.
    explicit LogToErr(std::ostream& err)
        : _sink([&err](const log::Entry& entry) {
              err << "haptics ahap: " << log::LevelName(entry.level) << ": " << entry.text << "\n";
          }),
          _scoped(_logger) {
        _logger.AddSink(&_sink);
    }

  private:
    log::CallbackSink _sink;
    log::Logger _logger;
    const log::ScopedLogger _scoped;
};

// The file's text, or nothing with the reason written to `err`.
std::optional<std::string> ReadPattern(const std::string& file, std::ostream& err) {
    const playback::ios::PatternFile read = playback::ios::ReadPatternFile(file);
    if (!read.text) {
        err << "haptics ahap: " << read.error << "\n";
    }
    return read.text;
}

// The problem as printed; with `strict` a warning is printed, and counts, as an error.
Problem Judged(Problem problem, bool strict) {
    // Works on its own copy of the problem, so the list the checker returned keeps its severities
    // and only the printed line and the exit code change.
    if (strict) {
        problem.severity = Severity::Error;
    }
    return problem;
}

int Check(const std::string& file, bool strict, std::ostream& out, std::ostream& err) {
    const auto text = ReadPattern(file, err);
    // An empty file that could be read still holds a text and goes on to the checker; only a
    // failed read ends here.
    if (!text) {
        return 2;
    }
    const auto problems = playback::ios::CheckAhap(*text);
    if (problems.empty()) {
        out << "ok\n";
        return 0;
    }
    // Every problem is printed even after the first error; the flag only remembers whether one was
    // seen. A file with a single warning gives 0, and the same file with `strict` gives 1.
    bool failed = false;
    for (const auto& found : problems) {
        const Problem problem = Judged(found, strict);
        failed = failed || problem.severity == Severity::Error;
        out << ToString(problem) << "\n";
    }
    return failed ? 1 : 0;
}

int Play(const std::string& file, const PhoneOptions& phone, std::ostream& out, std::ostream& err) {
    const auto text = ReadPattern(file, err);
    if (!text) {
        return 2;
    }
    const playback::ios::RenderedPattern rendered = playback::ios::RenderAhap(*text);
    // Printed before the error test, so warnings show up for a pattern that plays and errors
    // explain one that does not. They go to `err`, which leaves `out` to the waveform and the
    // phone's calls.
    for (const auto& problem : rendered.problems) {
        err << file << ": " << ToString(problem) << "\n";
    }
    if (playback::ios::HasErrors(rendered.problems)) {
        err << "haptics ahap: " << file << " has errors; nothing played\n";
        return 1;
    }
    for (const std::string& note : rendered.notes) {
        err << "haptics ahap: note: " << note << "\n";
    }
    if (phone.json) {
        // The ordered variant keeps keys in the order they are inserted, so stepMs comes before
        // amplitudes in the line.
        nlohmann::ordered_json line;
        line["waveform"]["stepMs"] = 5;
        line["waveform"]["amplitudes"] = rendered.amplitudes;
        out << line.dump() << "\n";
    } else {
        out << "waveform: " << rendered.amplitudes.size() << " steps of 5 ms:";
        for (std::size_t i = 0; i < rendered.amplitudes.size(); ++i) {
            out << (i == 0 ? " " : ",") << rendered.amplitudes[i];
        }
        out << "\n";
    }
    // An empty waveform has been printed by now, as zero steps, and counts as success. Leaving
    // here means no phone session is started and the bridge is never handed empty arrays.
    if (rendered.amplitudes.empty()) {
        return 0;
    }
    // Not used by name again: it has to be built before the call to Vibrate and stay alive until
    // the function returns.
    PhoneSession session(phone, out);
    const std::vector<std::int64_t> timings = rendered.Timings();
    // The bridge clamps the amplitudes in place, as it does a player's arrays.
    std::vector<std::int32_t> waveform = rendered.Waveform();
    // Copied before the bridge gets the array, because the warnings below must judge the levels as
    // rendered, not as the bridge leaves them.
    const std::vector<std::int32_t> asRendered = waveform;
    Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction::Vibrate(
        std::span<const std::int64_t>(timings), std::span<std::int32_t>(waveform), -1, false);
    // What the phone makes of it, as haptics play says it of a material.
    PrintWarnings(phone, PhoneWarnings(phone, timings, asRendered), out);
    return 0;
}

// The pattern of a material's sampled vibration: pair k of the player's amplitudes is the k-th
// 5 ms step.
int Sample(const std::string& file, float sharpness, std::ostream& out, std::ostream& err) {
    std::vector<haptic_renderer::TextAssetRef> materials;
    // A value here is the exit code of a failure, passed on as it is; no value means `materials`
    // is filled and can be used.
    if (const auto failed = PrepareMaterials("haptics ahap", std::vector<std::string>{file}, false,
                                             materials, err)) {
        return *failed;
    }
    // Set up before the engine so that what is logged while the player wakes reaches `err`. Locals
    // are destroyed in reverse order, so the engine goes first and can still log while it shuts
    // down.
    log::CallbackSink sink([&](const log::Entry& entry) {
        err << "[" << log::LevelName(entry.level) << "] " << entry.text << "\n";
    });
    log::Logger logger;
    logger.AddSink(&sink);
    const log::ScopedLogger scopedLogger(logger);
    engine::Engine engine;
    // Only a reference is held, so `engine` must stay alive for as long as `player` is used.
    const auto& player = WakePlayer<playback::MobileHapticsVibration>(engine, materials);
    playback::AMobileHapticsReader::MaterialInfos infos;
    // Index 0 is the one material in the list, since this form takes a single FILE.
    if (!player.GetMaterialInfos(0, infos)) {
        err << "haptics ahap: " << file << ": the renderer rejected the material\n";
        return 1;
    }
    std::vector<float> buffer;
    // Two entries make up one step, so only the first of each pair is read: 8 entries give 4
    // samples, or 20 ms. Reading every entry would double the sample count and stretch the curve
    // to twice its time.
    for (size_t i = 0; i < infos.pattern->size(); i += 2) {
        // The reader does not clamp; an intensity outside 0..1 is not one Core Haptics plays.
        const float intensity = static_cast<float>((*infos.pattern)[i]) / 255.0F;
        // An amplitude of 51 becomes 0.2, while 300 would be about 1.18 and is held at 1.
        buffer.push_back(std::clamp(intensity, 0.0F, 1.0F));
    }
    constexpr float kTimestep = playback::AMobileHapticsReader::PATTERN_STEP;
    // The length is the vibration's own, not the sample count times the step, so the event lasts
    // as long as the material says even when the two differ.
    const auto pattern = iOSUtilities::BufferToAHAP(std::span<const float>(buffer), sharpness,
                                                    infos.vibrationLength, kTimestep);
    out << *pattern << "\n";
    return 0;
}

// The number after `name`, checked against what the writer accepts; nothing (and the usage error
// written) when it is not one.
std::optional<float> OptionNumber(const std::map<std::string, std::string>& options,
                                  const std::string& name, float fallback, std::ostream& err,
                                  int& failed) {
    // An option that was not given yields `fallback` without the range checks, so callers must
    // pass one that is already valid.
    const auto given = options.find(name);
    if (given == options.end()) {
        return fallback;
    }
    const auto value = ParseFloat(given->second);
    std::string problem;
    if (!value) {
        problem = "is not a finite number";
    } else if (name == "--sharpness" && (*value < 0.0F || *value > 1.0F)) {
        // Both ends are allowed: 0 and 1 are accepted. The duration may also be 0, but the
        // timestep may not, because samples 0 s apart would have no spacing.
        problem = "is outside 0..1";
    } else if (name == "--duration" && *value < 0.0F) {
        problem = "is negative";
    } else if (name == "--timestep" && *value <= 0.0F) {
        problem = "is not above 0";
    }
    if (!problem.empty()) {
        // `failed` is written only on this path, so a caller may read it only when the result is
        // empty.
        failed = UsageError(err, name + " '" + given->second + "' " + problem);
        return std::nullopt;
    }
    return value;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    static const std::set<std::string> kWithValue = {"--buffer",   "--sharpness", "--duration",
                                                     "--timestep", "--check",     "--play"};
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    PhoneOptions phone;
    bool phoneFlags = false;
    bool strict = false;
    try {
        StartPhoneOptions(args, phone);
        // The loop has no step of its own: each branch must move `i` past what it consumed, or the
        // loop would never end. Phone flags are tried first, so the words they take never reach
        // the tests below.
        for (size_t i = 0; i < args.size();) {
            const std::string& word = args[i];
            if (ParsePhoneFlag(args, i, phone)) {
                phoneFlags = true;
            } else if (word == "--strict") {
                strict = true;
                ++i;
            } else if (kWithValue.contains(word)) {
                // `word` refers to the element of `args`, so it still names the option after
                // ValueOf has moved `i`. The insertion leaves an existing key alone and reports
                // it, which is how a repeated option is caught instead of one value silently
                // winning.
                if (!options.emplace(word, ValueOf(args, i)).second) {
                    throw tools::UsageError(word + " given twice");
                }
            } else if (word.starts_with("--")) {
                throw tools::UsageError("unknown option '" + word + "'");
            } else {
                positional.push_back(word);
                ++i;
            }
        }
    } catch (const std::invalid_argument& error) {
        // Bad words from the parsers and from this loop arrive as the same exception type and end
        // as one usage message with exit code 2.
        return UsageError(err, error.what());
    }
    if (strict && !options.contains("--check")) {
        return UsageError(err, "--strict goes with --check only");
    }
    if (phoneFlags && !options.contains("--play")) {
        return UsageError(err,
                          "device flags, --log-level, --on-off and --json go with --play only");
    }
    // The mode is itself one entry in `options`, so more than one entry means something else was
    // given too. That also refuses --check together with --play, so the order of the two lookups
    // below never decides anything.
    for (const char* mode : {"--check", "--play"}) {
        if (options.contains(mode) && (options.size() > 1 || !positional.empty())) {
            return UsageError(err, std::string(mode) + " takes no other option or FILE");
        }
    }
    if (const auto check = options.find("--check"); check != options.end()) {
        return Check(check->second, strict, out, err);
    }
    if (const auto play = options.find("--play"); play != options.end()) {
        return Play(play->second, phone, out, err);
    }

    int failed = 0;
    // Read before the forms split because both the FILE form and the buffer form use it; a bad
    // value is therefore reported ahead of any complaint about FILE.
    const auto sharpness = OptionNumber(options, "--sharpness", 0.5F, err, failed);
    if (!sharpness) {
        return failed;
    }
    if (!positional.empty()) {
        if (positional.size() > 1) {
            return UsageError(err, "more than one FILE given");
        }
        // These describe typed samples, while a material brings its own samples, step and length.
        // They are refused so that a user does not believe they took effect.
        for (const char* name : {"--buffer", "--duration", "--timestep"}) {
            if (options.contains(name)) {
                return UsageError(err, std::string(name) + " does not go with FILE");
            }
        }
        return Sample(positional[0], *sharpness, out, err);
    }

    const auto timestep = OptionNumber(options, "--timestep", 0.005F, err, failed);
    if (!timestep) {
        return failed;
    }
    const auto bufferText = options.find("--buffer");
    if (bufferText == options.end()) {
        return UsageError(err, "nothing to do: give FILE, --buffer or --check");
    }
    std::vector<float> buffer;
    // An empty text means zero samples and must skip the loop, which would otherwise try to parse
    // one empty item as a number.
    if (!bufferText->second.empty()) {
        std::string_view rest = bufferText->second;
        // For "0.1,0.5" the first comma is at 3, so the item is "0.1" and four characters are
        // dropped; then no comma is found, the item is all that remains and the loop ends. A
        // trailing comma leaves an empty last item, which is still parsed. The index counts from 1
        // for the error message.
        for (size_t index = 1;; ++index) {
            const size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            const auto value = ParseFloat(item);
            if (!value) {
                return UsageError(err, "--buffer value " + std::to_string(index) + " '" +
                                           std::string(item) + "' is not a finite number");
            }
            buffer.push_back(*value);
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    // Has to follow the parsing, since the default depends on the sample count: 200 samples at
    // 0.005 s give 1 s, and an empty buffer gives 0.
    const auto duration = OptionNumber(options, "--duration",
                                       static_cast<float>(buffer.size()) * *timestep, err, failed);
    if (!duration) {
        return failed;
    }
    // Must exist before the conversion, whose warnings about clamped samples it carries to `err`.
    const LogToErr warnings(err);
    const auto pattern = iOSUtilities::BufferToAHAP(std::span<const float>(buffer), *sharpness,
                                                    *duration, *timestep);
    out << *pattern << "\n";
    return 0;
}

// Command keeps views, not copies, of these strings, so the usage text has to be an object that
// lives as long as the program. It is defined earlier in the same source file and is therefore
// built before this line runs.
const RegisterCommand registered({
    "ahap",
    "write, check or play Core Haptics patterns (samples, a material's vibration, any file)",
    kUsage,
    Run,
});

}  // namespace
}  // namespace vornik::tools
