// haptics play: one material of a vibration player's list played on a simulated phone, printing
// what the loading and the bridge logged and what was asked of Android, in the order it happened.

#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/haptics/command.h"
#include "apps/haptics/motor_flags.h"
#include "apps/haptics/on_off_judgement.h"
#include "apps/haptics/phone_session.h"
#include "apps/haptics/player_session.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/engine/engine.h"
#include "platform/java/android_members.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tools {
namespace {

using playback::AMobileHapticsReader;
using playback::MobileHapticsVibration;

// The shared flag texts are string views, which are turned into strings here so that + can join
// them.
const std::string kUsage =
    std::string(
        "usage: haptics play FILE... [--index N] [device flags] [--log-level LEVEL] [--on-off "
        "RULE] "
        "[--json]\n\n"
        "Loads the files, in order, into a vibration player on a simulated Android "
        "phone, plays\nmaterial N of its list (PlayVibration) and prints the log lines "
        "and the phone's calls,\none per line, in order (as haptics vibrate does).\n\n"
        "  --index N           the material's index in the list (default 0)\n"
        "  --log-level LEVEL   the bridge's: disabled, info or warning (default)\n") +
    std::string(kOnOffUsage) +
    std::string(
        "  --json              JSON lines: {\"call\":...} for the phone, {\"log\":...} "
        "for log lines,\n"
        "                      {\"warning\":...} for what the phone's motor may make of it\n\n"
        "After the calls, \"warning: ...\" lines say what the phone makes of the waveform: its\n"
        "motor, and its vibrator's on/off threshold (docs/actuator-model.md).\n\n") +
    std::string(kPhoneFlagUsage) + std::string(java::kDeviceFlagsUsage) +
    std::string(kMotorFlagsUsage) +
    "\nExit 1 when the renderer cannot be loaded or N names no loaded material, 2 for a usage\n"
    "error or a file that cannot be read.\n"
    "example: haptics play assets/haptics/click.json --api 26 --no-amplitude-control\n";

// Parses the flags into one phone description, loads the files into a player, then plays one
// material while the session prints. Returns 2 for bad usage, 1 when the index gives no material,
// 0 after playing; a failed preparation supplies its own code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::int32_t index = 0;
    PhoneOptions phone;
    // Motor flags change this copy, which goes back into the phone options once parsing is done.
    actuator::ActuatorProfile motor;
    bool driveGiven = false;
    try {
        // Comes before the loop because it searches the whole command line for --phone. So in
        // "--resonance 150 --phone NAME" the 150 still applies on top of the named phone's motor,
        // and the loop merely skips --phone.
        StartPhoneOptions(args, phone);
        motor = phone.motor;
        // The loop has no increment: whichever branch accepts a word moves i past it and its
        // value. A new branch that forgets to do so would never end.
        for (size_t i = 0; i < args.size();) {
            const std::string& flag = args[i];
            if (ParsePhoneFlag(args, i, phone) || ParseMotorFlag(args, i, motor, driveGiven)) {
                continue;
            }
            if (flag == "--index") {
                // The number is only parsed here, since whether it names a material is known after
                // loading. When the flag is repeated, the last one counts.
                index = IndexValue(args, i);
            } else if (flag.starts_with("--")) {
                throw UsageError("unknown argument '" + flag + "'");
            } else {
                // Order matters, as the files are handed on in the order given and --index counts
                // along the resulting list.
                files.push_back(flag);
                ++i;
            }
        }
        if (files.empty()) {
            throw UsageError("at least one FILE is required");
        }
    } catch (const std::invalid_argument& error) {
        err << "haptics play: " << error.what() << "\n(see haptics play --help)\n";
        return 2;
    }
    // Has to wait for the last flag, because --drive may follow --resonance. With --resonance 150
    // alone the drive becomes 150; with --drive 160 as well, in either order, it stays 160.
    FinishMotorFlags(motor, driveGiven);
    // Needed before the session is made, whose constructor copies this motor into the bridge for
    // rendering pulses. The warnings and the felt comparison read it too.
    phone.motor = motor;
    std::vector<haptic_renderer::TextAssetRef> materials;
    if (const auto failed = PrepareMaterials("haptics play", files, false, materials, err)) {
        return *failed;
    }

    // Created before the engine so that log lines from loading are printed as well. Being
    // destroyed in reverse order, the engine and its player go first, while the simulated phone is
    // still installed.
    PhoneSession session(phone, out);
    engine::Engine engine;
    auto& player = WakePlayer<MobileHapticsVibration>(engine, materials);
    AMobileHapticsReader::MaterialInfos infos;
    // Loading problems come to light only when the wanted index has no material: if an earlier
    // material was found at N, a later file that failed to load does not stop the command.
    if (!player.GetMaterialInfos(index, infos)) {
        // The loaded count doubles as the position of the file to blame: with three files and one
        // loaded, files[1] is named. If every file loaded, the index itself was wrong.
        if (const std::size_t loaded = LoadedCount(player, files.size()); loaded < files.size()) {
            err << "haptics play: " << files[loaded] << ": " << RejectedText() << "\n";
            return 1;
        }
        err << "haptics play: index " << index << " names no loaded material (the list has "
            << materials.size() << ")\n";
        return 1;
    }
    // Judged on the waveform as the player made it: the bridge changes the shared arrays (every 0
    // becomes 1), so they are copied before it plays.
    const std::vector<std::int64_t> timings = *infos.timePattern;
    const std::vector<std::int32_t> amplitudes = *infos.pattern;
    // The session's callbacks print the phone's calls and the log lines as they happen, so there
    // is nothing to collect afterwards.
    player.PlayVibration(index);
    // What the phone makes of it, after the calls (docs/actuator-model.md).
    PrintWarnings(phone, PhoneWarnings(phone, timings, amplitudes), out);
    // Pulses on a phone that plays on/off: how close they come to what the phone's motor would
    // make of the amplitudes, and how close the threshold would.
    const java::DeviceProfile& device = phone.profile;
    // These conditions only decide whether the comparison is shown. The comparison itself uses
    // fresh phones of API 30, not this device, and takes just the motor from the options.
    if (phone.onOff == PhoneOptions::Bridge::onOffRendering::Pulse && device.vibratorPresent &&
        device.apiLevel >= java::android::kVibrationEffectApi && !device.amplitudeControl) {
        // Can run while the session is alive, because each simulated phone there gets a bridge of
        // its own and its log lines are captured instead of printed.
        const OnOffJudgement felt = JudgeOnOff(phone.motor, timings, amplitudes);
        // JSON carries the errors as fractions of full strength, the text as percentages: 0.125 is
        // printed as 12.5 %.
        if (phone.json) {
            out << nlohmann::ordered_json{{"felt",
                                           {{"pulse", felt.pulseError},
                                            {"threshold", felt.thresholdError}}}}
                       .dump()
                << "\n";
        } else {
            char line[200];
            // The string from MotorText is a temporary that lives until this call has finished, so
            // passing its c_str() is valid here but keeping the pointer would not be.
            std::snprintf(line, sizeof line,
                          "felt: %.1f %% RMS from a phone with amplitude control as pulses "
                          "(%.1f %% at the threshold), on %s\n",
                          felt.pulseError * 100.0, felt.thresholdError * 100.0,
                          actuator::MotorText(phone.motor).c_str());
            out << line;
        }
    }
    return 0;
}

// Defined last because it takes both kUsage and Run, and kUsage has to be initialized before it.
const RegisterCommand registered({"play",
                                  "play a material of a vibration player on a simulated phone",
                                  kUsage, Run});

}  // namespace
}  // namespace vornik::tools
