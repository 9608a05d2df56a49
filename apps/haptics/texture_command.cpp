// haptics texture: a finger's distances fed to a texture player one call at a time, printing
// after each what reached the simulated phone and what the player logged.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/haptics/command.h"
#include "apps/haptics/phone_session.h"
#include "apps/haptics/player_session.h"
#include "platform/engine/engine.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/mobile_haptics_texture.h"

namespace vornik::tools {
namespace {

using playback::AMobileHapticsReader;
using playback::MobileHapticsTexture;

// Plays a list of finger distances through one texture player and shows the effect of each call
// separately. Run splits the words into shared phone flags, its own flags, the file and the
// distances, and checks them all before anything is loaded. The phone session is then set up and
// the player woken on it, and the same player serves every step, so what it keeps from one call
// can affect the next. The session prints what happens as it happens; Run adds only the step
// headings and the "nothing" lines.
const std::string kUsage =
    std::string(
        "usage: haptics texture FILE [--index N] [--01] D1 D2 ... [device flags]\n"
        "                        [--log-level LEVEL] [--on-off RULE] [--json]\n\n"
        "Loads FILE into a texture player on a simulated Android phone and calls "
        "PlayTexture once\nper distance, in order (PlayTexture01 with --01, the "
        "distances then being fractions of\nthe texture's length). After a \"step K "
        "distance D\" line, each call prints what reached\nthe phone (a waveform, a "
        "cancel, or \"nothing\") and the player's log lines, in order.\n\n"
        "  --index N           the material index asked for (default 0); one that names "
        "no\n"
        "                      material leaves the player without one, so nothing plays\n"
        "  --01                distances are fractions: 0 the start, 1 the end\n"
        "  --log-level LEVEL   the bridge's: disabled, info or warning (default)\n") +
    std::string(kOnOffUsage) +
    std::string(
        "  --json              JSON lines as haptics vibrate prints them, with "
        "{\"step\":K,\"distance\":D}\n"
        "                      before each call's lines\n") +
    std::string(kPhoneFlagUsage) + std::string(java::kDeviceFlagsUsage) +
    "\nexample: haptics texture assets/haptics/wood.json --01 0 0.1 0.2 0.3 0.2\n";

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> file;
    std::vector<float> distances;
    std::int32_t index = 0;
    bool fractions = false;
    PhoneOptions phone;
    try {
        StartPhoneOptions(args, phone);
        for (size_t i = 0; i < args.size();) {
            const std::string& flag = args[i];
            if (ParsePhoneFlag(args, i, phone)) {
                continue;
            }
            if (flag == "--index") {
                index = IndexValue(args, i);
            } else if (flag == "--01") {
                fractions = true;
                ++i;
            } else if (flag.starts_with("--")) {
                throw UsageError("unknown argument '" + flag + "'");
            } else if (!file) {
                file = flag;
                ++i;
            } else {
                // The first plain word was taken as the file, so the later ones are distances. A
                // negative one such as -0.5 gets here because only a double dash marks a flag. The
                // message counts from 1, whereas the steps printed later count from 0.
                const auto value = ParseFloat(flag);
                if (!value) {
                    throw UsageError("distance " + std::to_string(distances.size() + 1) + " '" +
                                     flag + "' is not a finite number");
                }
                distances.push_back(*value);
                ++i;
            }
        }
        if (!file) {
            throw UsageError("FILE is required");
        }
        if (distances.empty()) {
            throw UsageError("no distances given: at least one D is required");
        }
    } catch (const std::invalid_argument& error) {
        err << "haptics texture: " << error.what() << "\n(see haptics texture --help)\n";
        return 2;
    }
    std::vector<haptic_renderer::TextAssetRef> materials;
    if (const auto failed = PrepareMaterials("haptics texture", std::vector<std::string>{*file},
                                             false, materials, err)) {
        return *failed;
    }

    // Exists before the engine and so outlives it: the player is woken, used and destroyed with
    // the simulated phone in place.
    PhoneSession session(phone, out);
    engine::Engine engine;
    auto& player = WakePlayer<MobileHapticsTexture>(engine, materials);
    AMobileHapticsReader::MaterialInfos infos;
    // Asks for entry 0, not for `index`: this tests whether the one file loaded. The index asked
    // for goes to the player unchecked, so that one naming no material can be tried out as well.
    if (!player.GetMaterialInfos(0, infos)) {
        err << "haptics texture: " << *file << ": " << RejectedText() << "\n";
        return 1;
    }
    for (size_t step = 0; step < distances.size(); ++step) {
        // Written before the call, so that the lines the session prints during it follow their own
        // heading. FloatJson and FloatText both keep 0.1 as 0.1 instead of showing the digits of
        // the nearest float.
        if (phone.json) {
            out << nlohmann::ordered_json{{"step", step}, {"distance", FloatJson(distances[step])}}
                       .dump()
                << "\n";
        } else {
            out << "step " << step << " distance " << FloatText(distances[step]) << "\n";
        }
        // The session's running count tells whether the call printed anything: if it is the same
        // afterwards, the text form says "nothing". In JSON the step's object simply stands
        // without lines after it.
        const std::size_t before = session.linesPrinted();
        if (fractions) {
            player.PlayTexture01(index, distances[step]);
        } else {
            player.PlayTexture(index, distances[step]);
        }
        if (session.linesPrinted() == before && !phone.json) {
            out << "nothing\n";
        }
    }
    return 0;
}

const RegisterCommand registered({"texture",
                                  "feed finger distances to a texture player on a simulated phone",
                                  kUsage, Run});

}  // namespace
}  // namespace vornik::tools
