// haptics lint: what a real phone may make of each material that the preview's exact steps hide
// (a burst too short for the motor to be felt, a detail finer than it can follow, a waveform that
// old Android versions may cut short, a material silent on a phone without amplitude control).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/haptics/command.h"
#include "apps/haptics/motor_flags.h"
#include "apps/haptics/on_off_judgement.h"
#include "apps/haptics/pattern_input.h"
#include "apps/haptics/phone_session.h"
#include "apps/haptics/player_session.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tools {
namespace {

using playback::AMobileHapticsReader;
using playback::MobileHapticsVibration;

// Turns each file into timings and amplitudes, by rendering a pattern or by waking a player on a
// material, and prints what the chosen phone and motor would make of them. Run settles the phone,
// motor and on-off rule first because the warnings depend on them, then goes through the files and
// collects warnings, rejects and, under the pulse rule, the waveforms. PrintOnOffTable gets those
// waveforms after the loop and judges them on the chosen motor and then on each known phone's,
// with Summarise doing the sums. A rejected file makes the exit code 1 but does not stop the rest.
constexpr size_t kLikeWarningsShown = 3;

// Silent: a felt envelope that never comes above 1 % of full strength. Felt as pulses: at its
// strongest at least half as strong as on a phone with amplitude control.
constexpr double kSilentPeak = 0.01;
constexpr double kFeltShare = 0.5;

bool FeltAsPulses(const OnOffJudgement& j) {
    return j.pulseMean >= kFeltShare * j.amplitudeMean;
}

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Takes a fraction, not a percentage: 0.034 becomes "3.4 %". The doubled percent sign is how
// printf writes a literal one, and snprintf cuts a text that would overrun the buffer.
std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", value * 100.0);
    return text;
}

// A plain factor with two decimals, so 0.5 is printed as "0.50", which sets it apart from the
// percentages beside it.
std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Pads but never cuts: a text as long as `width` or longer comes back unchanged and pushes its row
// out. With `right` the spaces go in front, so "3.4 %" in a width of 11 gets six of them.
std::string Padded(std::string text, size_t width, bool right = false) {
    if (text.size() < width) {
        text = right ? std::string(width - text.size(), ' ') + text
                     : text + std::string(width - text.size(), ' ');
    }
    return text;
}

// Holds copies of the arrays because the player's data and the engine behind it last for one file
// only, while the table is printed after all files are done.
struct JudgedMaterial {
    std::string file;
    std::vector<std::int64_t> timings;  // the waveform as the player sends it
    std::vector<std::int32_t> amplitudes;
};

// What the judgements of many materials on one motor come to.
struct OnOffSummary {
    double thresholdMean = 0;  // mean felt error at the threshold
    double pulseMean = 0;      // and as pulses
    double meanRatio = 0;      // mean of pulse / threshold over the materials the threshold misses
    size_t worse = 0;          // materials where pulses are felt further off than the threshold
    size_t silent = 0;         // materials silent at the threshold
    size_t silentFelt = 0;     // of which pulses make felt
};

OnOffSummary Summarise(const std::vector<OnOffJudgement>& judgements) {
    OnOffSummary summary;
    // Counted apart from the materials, because only those with an error at the threshold have a
    // ratio to average.
    size_t ratios = 0;
    for (const OnOffJudgement& j : judgements) {
        summary.thresholdMean += j.thresholdError;
        summary.pulseMean += j.pulseError;
        // Guards the division: a material that the threshold plays exactly has no meaningful ratio
        // and is left out of this mean, though both of its errors still count in the other two.
        if (j.thresholdError > 1e-9) {
            summary.meanRatio += j.pulseError / j.thresholdError;
            ++ratios;
        }
        // Worse by more than the last digit printed.
        summary.worse += j.pulseError > j.thresholdError + 5e-4 ? 1 : 0;
        // Counts only what the missing amplitude control silences: a material too weak to be felt
        // even with amplitude control does not qualify. With peaks of 0.3 and 0.005 it counts;
        // with 0.008 and 0 it does not.
        if (j.amplitudePeak >= kSilentPeak && j.thresholdPeak < kSilentPeak) {
            ++summary.silent;
            summary.silentFelt += FeltAsPulses(j) ? 1 : 0;
        }
    }
    // With no judgements the sums stay 0 instead of becoming 0 / 0, which would print as
    // not-a-number.
    if (!judgements.empty()) {
        summary.thresholdMean /= static_cast<double>(judgements.size());
        summary.pulseMean /= static_cast<double>(judgements.size());
    }
    // Divides by the number of ratios, not of materials. When the threshold misses nothing, the
    // mean is given as 0.
    summary.meanRatio = ratios > 0 ? summary.meanRatio / static_cast<double>(ratios) : 0.0;
    return summary;
}

// `count` must be the number of judgements that went into `s`, since "worse on" is printed as a
// share of it.
std::string SummaryText(const OnOffSummary& s, size_t count) {
    return "pulses " + Ratio(s.meanRatio) +
           " of the threshold's error on average (mean of the ratios), worse on " +
           std::to_string(s.worse) + " of " + std::to_string(count) + "; " +
           std::to_string(s.silentFelt) + " of " + std::to_string(s.silent) +
           " silent at the threshold felt as pulses (at least half as strongly)";
}

// The table of --on-off pulse: each material's felt error at the threshold and as pulses on the
// chosen motor and what they come to; then the same sums for every phone's motor.
void PrintOnOffTable(const std::vector<JudgedMaterial>& materials,
                     const actuator::ActuatorProfile& motor, std::ostream& out) {
    out << "\nOn a phone without amplitude control (motor " << actuator::MotorText(motor)
        << "): RMS difference of the felt envelope from a phone with amplitude control, of full "
           "strength\n";
    // Starts at 8, the length of the heading "material", so the heading fits its column even when
    // every file name is shorter.
    size_t width = 8;
    for (const JudgedMaterial& m : materials) {
        width = std::max(width, m.file.size());
    }
    // The gaps in the heading match the widths used for the rows: 11 characters each for threshold
    // and pulse and 17 for the ratio. Change them together or the columns drift apart.
    out << Padded("material", width) << "  threshold      pulse  pulse/threshold\n";
    std::vector<OnOffJudgement> judgements;
    for (const JudgedMaterial& m : materials) {
        // Each waveform is judged once for this motor, and the result is kept so that the summary
        // rests on the same figures as the rows.
        const OnOffJudgement j = JudgeOnOff(motor, m.timings, m.amplitudes);
        judgements.push_back(j);
        // "-": both exact, nothing to compare.
        out << Padded(m.file, width) << Padded(Percent(j.thresholdError), 11, true)
            << Padded(Percent(j.pulseError), 11, true)
            << Padded(j.thresholdError > 1e-9 ? Ratio(j.pulseError / j.thresholdError) : "-", 17,
                      true)
            << "\n";
    }
    // Happens when every file was rejected or had no vibration. Only the heading is printed, since
    // a mean over nothing would say nothing.
    if (materials.empty()) {
        return;
    }
    // The mean row below shows the ratio of the two means, while the sentence after it gives the
    // mean of the ratios, and the two can differ widely. Threshold errors of 1 % and 10 % against
    // pulse errors of 2 % and 5 % give 0.64 for the first and 1.25 for the second.
    const OnOffSummary summary = Summarise(judgements);
    out << Padded("mean", width) << Padded(Percent(summary.thresholdMean), 11, true)
        << Padded(Percent(summary.pulseMean), 11, true)
        << Padded(
               summary.thresholdMean > 0 ? Ratio(summary.pulseMean / summary.thresholdMean) : "-",
               17, true)
        << "\n";
    out << SummaryText(summary, materials.size()) << "\n";

    out << "\nThe same on each phone's motor (haptics phones):\n";
    // Everything is judged afresh for each phone, because the felt envelope depends on the motor;
    // the waveforms themselves stay the same. The work grows with materials times phones.
    for (const vibration::Phone& phone : vibration::Phones()) {
        std::vector<OnOffJudgement> onPhone;
        for (const JudgedMaterial& m : materials) {
            onPhone.push_back(JudgeOnOff(phone.motor, m.timings, m.amplitudes));
        }
        const OnOffSummary s = Summarise(onPhone);
        out << phone.id << " (" << actuator::MotorText(phone.motor) << "): threshold "
            << Percent(s.thresholdMean) << ", pulse " << Percent(s.pulseMean) << "; "
            << SummaryText(s, materials.size()) << "\n";
    }
}

// The designer's note on why a warning stands: the part of the material's description after
// "Lint note: "; empty for none (or a file that is no JSON object, which the renderer judges).
std::string DesignerNote(const haptic_renderer::TextAsset& material) {
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // fails the object test below instead of throwing.
    const auto json =
        nlohmann::json::parse(material.bytes.begin(), material.bytes.end(), nullptr, false);
    // The order matters: the key is looked up only once the value is known to be an object that
    // has it, as reading a missing key of a constant object is not allowed.
    if (!json.is_object() || !json.contains("description") || !json["description"].is_string()) {
        return {};
    }
    const std::string description = json["description"].get<std::string>();
    const size_t at = description.find("Lint note:");
    if (at == std::string::npos) {
        return {};
    }
    // Skips the marker and any spaces after it, so "Soft tap. Lint note: meant to be faint" gives
    // "meant to be faint". A marker with nothing but spaces behind it counts as no note.
    const size_t text =
        description.find_first_not_of(' ', at + std::string_view("Lint note:").size());
    return text == std::string::npos ? std::string() : description.substr(text);
}

// Put together at start-up from this command's own text and the shared flag descriptions, so the
// flags read the same here as in the other commands that use them.
const std::string kUsage =
    std::string(
        "usage: haptics lint [FILE...] [--phone NAME] [device flags] [--on-off RULE] [motor "
        "flags]\n\n"
        "Samples each material as a vibration player does and prints, one line each,\n"
        "\"FILE: warning: ...\" for what the phone (default the flagship) makes of its waveform,\n"
        "the same warnings haptics play, the preview's monitor and the tour's report give:\n"
        "  - a burst shorter than the motor's rise time: it reaches only N % of its strength\n"
        "  - a peak or dip too brief for the motor to follow half of it\n"
        "  - 50 or more steps lasting 100 ms or more, on API 30 and below (long waveforms are\n"
        "    reported to glitch or end early on some Android 11 phones)\n"
        "  - on a phone without amplitude control: taps at or below 125 that vanish, or a\n"
        "    material that is silent there\n"
        "Many like warnings of a material are cut to the first three and a count; a material\n"
        "whose description holds a \"Lint note: ...\" (why its warnings stand) has it printed\n"
        "after them as \"FILE: note: ...\". A file the\n"
        "renderer rejects is an error, with the renderer's reason. Without FILE, every material\n"
        "of the assets' haptics/ folder. Materials without a vibration curve are not checked.\n"
        "A Core Haptics pattern (FILE.ahap) is judged on the waveform it renders to, as haptics\n"
        "ahap --play plays it; one with errors is rejected.\n\n"
        "  --on-off RULE   how a phone without amplitude control plays them: threshold\n"
        "                  (default) or pulse. With pulse, the silent warning is given only for\n"
        "                  materials that pulses do not make felt, and a table follows: for each\n"
        "                  material, the RMS difference between the envelope felt on that phone\n"
        "                  and on one with amplitude control, at the threshold and as pulses,\n"
        "                  and their ratio, then what they come to on each phone's motor\n"
        "                  (docs/actuator-model.md, \"Pulses\").\n\n") +
    std::string(kPhoneFlagUsage) + std::string(java::kDeviceFlagsUsage) +
    std::string(kMotorFlagsUsage) +
    "\nExit 0 when every material was checked (warnings are advice), 1 when one was rejected\n"
    "or the renderer cannot be loaded, 2 for a usage error or a file that cannot be read.\n";

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    PhoneOptions phone;
    actuator::ActuatorProfile motor;
    bool driveGiven = false;
    Bridge::onOffRendering onOff = Bridge::onOffRendering::Threshold;
    try {
        // Gets the whole argument list before the loop starts, so that the motor copied on the
        // next line is the one the motor flags then adjust. Copying it any earlier would lose what
        // this call sets.
        StartPhoneOptions(args, phone);
        motor = phone.motor;
        for (size_t i = 0; i < args.size();) {
            // Tried in turn until one accepts the word. The one that does has already moved `i`,
            // so the loop goes on without a step of its own.
            if (SkipPhoneFlag(args, i) || java::ParseDeviceFlag(args, i, phone.profile) ||
                ParseMotorFlag(args, i, motor, driveGiven)) {
                continue;
            }
            if (args[i] == "--on-off") {
                const std::string& text = ValueOf(args, i);
                const auto parsed =
                    Vornik::HapticProviders::GenericAndroidDevice::ParseOnOffRendering(text);
                if (!parsed) {
                    throw UsageError("--on-off: '" + text + "' is not one of threshold, pulse");
                }
                // A repeated --on-off is accepted and the last one counts.
                onOff = *parsed;
                continue;
            }
            if (args[i].starts_with("--")) {
                throw UsageError("unknown argument '" + args[i] + "'");
            }
            files.push_back(args[i++]);
        }
    } catch (const std::invalid_argument& error) {
        err << "haptics lint: " << error.what() << "\n(see haptics lint --help)\n";
        return 2;
    }
    // Runs after the loop because it needs the motor with all its flags applied, wherever they
    // stood among the arguments.
    FinishMotorFlags(motor, driveGiven);
    // Copied back so that the warnings, which read `phone`, and the on-off judgements, which take
    // `motor`, describe the same motor.
    phone.motor = motor;
    phone.onOff = onOff;
    if (files.empty()) {
        const std::filesystem::path folder = scene_data::AssetsFolder() / "haptics";
        std::error_code error;
        // With an error code passed in, a missing folder does not throw: the loop runs zero times
        // and the test below reports the reason. Only .json files directly in the folder are
        // taken, so patterns are linted only when named.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path().string());
            }
        }
        if (error || files.empty()) {
            err << "haptics lint: no materials in " << folder.string()
                << (error ? ": " + error.message() : std::string()) << "\n";
            return 2;
        }
        // A directory is listed in no guaranteed order; sorting makes the report come out the same
        // on each run and machine.
        std::sort(files.begin(), files.end());
    }

    std::vector<haptic_renderer::TextAssetRef> materials;
    // Done for the whole list at once, and a failure here ends the command before any file is
    // judged. Afterwards materials[i] belongs to files[i], which the loop relies on.
    if (const auto failed = PrepareMaterials("haptics lint", files, false, materials, err)) {
        return *failed;
    }
    int exitCode = 0;
    size_t warningCount = 0;
    std::vector<std::string> rejected;
    size_t noted = 0;                    // materials with warnings and a designer's note
    std::vector<JudgedMaterial> judged;  // with --on-off pulse
    for (size_t i = 0; i < files.size(); ++i) {
        // A pattern is judged on the waveform it renders to, as ahap --play plays it.
        std::optional<playback::ios::RenderedPattern> pattern;
        if (IsPatternFile(files[i])) {
            const RenderedPatternFile read = RenderPatternFile(files[i]);
            for (const std::string& problem : read.problems) {
                err << files[i] << ": " << problem << "\n";
            }
            if (!read.rendered) {
                err << files[i] << ": error: the pattern cannot be played\n";
                rejected.push_back(files[i]);
                exitCode = 1;
                // The other files are still judged; this one appears in the list of rejects in the
                // closing line.
                continue;
            }
            pattern = read.rendered;
        }
        // One player per file: a rejected material ends the loading of a player's list.
        const log::Capture captured;
        // Created afresh in each round and after the log capture, so it is destroyed first and
        // nothing of one file's player carries over to the next.
        engine::Engine engine;
        AMobileHapticsReader::MaterialInfos infos;
        // Fills the same fields that a player would, so everything below treats patterns and
        // materials alike. At 5 ms a step, 200 amplitudes make 1 s; a pattern with no steps gets
        // length 0 and is skipped just below.
        if (pattern) {
            infos.timePattern = std::make_shared<std::vector<std::int64_t>>(pattern->Timings());
            infos.pattern = std::make_shared<std::vector<std::int32_t>>(pattern->Waveform());
            infos.vibrationLength = static_cast<float>(pattern->amplitudes.size()) * 0.005f;
        } else {
            const auto& player = WakePlayer<MobileHapticsVibration>(engine, {materials[i]});
            if (!player.GetMaterialInfos(0, infos)) {
                err << files[i] << ": error: " << RejectedText() << "\n";
                rejected.push_back(files[i]);
                exitCode = 1;
                continue;
            }
        }
        // Nothing vibrates, so there is nothing to judge. The file gets no warnings and no row in
        // the on-off table, yet still counts as checked in the closing line because it was not
        // rejected.
        if (infos.vibrationLength <= 0) {
            continue;
        }
        std::vector<std::string> lines;
        // A rhythm of many like details says the same thing many times: the first three, then
        // how many more.
        // (A fourth is shown rather than folded into a line of its own.)
        const auto warnings = PhoneWarnings(phone, *infos.timePattern, *infos.pattern);
        // Two passes are needed: whether a warning is shown depends on how many of its kind there
        // are in total, which is known only after the first.
        std::map<actuator::WaveformWarningKind, size_t> total, seen;
        for (const auto& warning : warnings) {
            ++total[warning.kind];
        }
        for (const auto& warning : warnings) {
            // Four of a kind are all shown, while five are cut to three and followed by "... and 2
            // more". The folded line therefore always stands for at least two warnings.
            const size_t shown = total[warning.kind] > kLikeWarningsShown + 1 ? kLikeWarningsShown
                                                                              : total[warning.kind];
            if (++seen[warning.kind] <= shown) {
                lines.push_back(warning.text);
            }
        }
        for (const auto& [kind, count] : total) {
            if (count > kLikeWarningsShown + 1) {
                const bool bursts = kind == actuator::WaveformWarningKind::ShortBurst;
                lines.push_back("... and " + std::to_string(count - kLikeWarningsShown) +
                                (bursts ? " more short bursts" : " more fine peaks or dips"));
            }
        }
        const auto& amplitudes = *infos.pattern;
        // True as soon as one amplitude lies above the silent level; an empty or wholly silent
        // waveform gives false.
        const bool felt = std::any_of(amplitudes.begin(), amplitudes.end(), [](std::int32_t a) {
            return a > vibration::kSilentAmplitude;
        });
        if (onOff == Bridge::onOffRendering::Pulse) {
            const OnOffJudgement judgement = JudgeOnOff(motor, *infos.timePattern, *infos.pattern);
            // Requires `felt` so that a material with nothing to feel on any phone is not blamed
            // on missing amplitude control.
            if (felt && !FeltAsPulses(judgement)) {
                lines.push_back(
                    "felt less than half as strongly as pulses on a phone without amplitude "
                    "control");
            }
            // Kept whether or not it drew a warning, because the table's means must cover every
            // judged waveform and not just the troublesome ones.
            judged.push_back({files[i], *infos.timePattern, *infos.pattern});
        }
        for (const std::string& line : lines) {
            out << files[i] << ": warning: " << line << "\n";
        }
        // The note explains warnings, so it is looked up only when some were printed. Patterns are
        // left out because the note is read from a material's JSON description.
        if (!lines.empty() && !pattern) {
            if (const std::string note = DesignerNote(*materials[i]); !note.empty()) {
                out << files[i] << ": note: " << note << "\n";
                ++noted;
            }
        }
        // Counts printed lines, so a folded "... and N more" adds one, not N: five short bursts
        // add 4 to the total.
        warningCount += lines.size();
    }
    // Cannot go below zero, since a file is added to `rejected` at most once, just before the loop
    // moves on.
    const size_t checked = files.size() - rejected.size();
    out << checked << (checked == 1 ? " material, " : " materials, ") << warningCount
        << (warningCount == 1 ? " warning" : " warnings");
    if (noted > 0) {
        out << " (" << noted << (noted == 1 ? " material notes" : " materials note")
            << " why theirs stand)";
    }
    out << " on " << vibration::PhoneName(phone.profile);
    if (!rejected.empty()) {
        out << "; " << rejected.size()
            << (rejected.size() == 1 ? " material rejected: " : " materials rejected: ");
        for (size_t i = 0; i < rejected.size(); ++i) {
            out << (i == 0 ? "" : ", ") << rejected[i];
        }
    }
    out << "\n";
    // Comes after the closing line so that the warnings and their count stay together ahead of the
    // long table.
    if (onOff == Bridge::onOffRendering::Pulse) {
        PrintOnOffTable(judged, motor, out);
    }
    // Warnings leave this at 0; only a rejected file has set it to 1.
    return exitCode;
}

// A static object whose constructor hands the command over before main starts, so no other list
// has to name it. Command stores views, and `kUsage` is a static defined above it, so the text it
// points to is already built.
const RegisterCommand registered({"lint", "warn of what a real phone's motor makes of materials",
                                  kUsage, Run});

}  // namespace
}  // namespace vornik::tools
