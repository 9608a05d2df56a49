// haptics sample: the record a player builds from one material file, as the renderer samples it.

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/haptics/command.h"
#include "apps/haptics/player_session.h"
#include "platform/engine/engine.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tools {
namespace {

using playback::AMobileHapticsReader;
using playback::MobileHapticsVibration;

// Loads a single material through a real player and prints what that player then holds. Run sorts
// the words into the option and the file, has the bytes read and the renderer checked, sets up
// logging, and only then wakes the player, because waking is what loads the material. The record
// comes back through GetMaterialInfos and is written either as one JSON line or as one line per
// field. It goes to `out`, while errors and log lines go to `err`.
constexpr std::string_view kUsage =
    "usage: haptics sample FILE [--json]\n"
    "\n"
    "Loads one haptic material file as a player does (its bytes go to the renderer untouched)\n"
    "and prints the record the player builds: the renderer's id, the vibration and texture\n"
    "lengths, and the three arrays sampled every 0.005:\n"
    "  pattern        vibration amplitudes 0..255, two equal entries per 5 ms step\n"
    "  timePattern    milliseconds per entry of pattern: 0, 5, 0, 5, ...\n"
    "  globalPattern  texture amplitudes 0..255, two equal entries per sample\n"
    "The loading's log lines (a warning about a length, say) go to standard error.\n"
    "\n"
    "  --json  one JSON object with the keys id, vibrationLength, textureLength, pattern,\n"
    "          timePattern and globalPattern\n"
    "\n"
    "Exit 1 when the renderer rejects the file or cannot be loaded, 2 for a usage error or a\n"
    "file that cannot be read.\n";

// Returns the exit code rather than throwing, so Run can report a mistake and leave in one
// statement.
int UsageError(std::ostream& err, const std::string& what) {
    err << "haptics sample: " << what << "\n(see haptics sample --help)\n";
    return 2;
}

// Commas without spaces, {0, 5, 0, 5} giving "0,5,0,5"; an empty array gives empty text, so its
// line holds the name alone.
template <typename T>
std::string JoinedText(const std::vector<T>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    }
    return text;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    for (const std::string& word : args) {
        if (word == "--json") {
            json = true;
        } else if (word.starts_with("--")) {
            return UsageError(err, "unknown option '" + word + "'");
        } else {
            files.push_back(word);
        }
    }
    if (files.size() != 1) {
        return UsageError(err, files.empty() ? "FILE is required" : "one FILE only");
    }
    std::vector<haptic_renderer::TextAssetRef> materials;
    if (const auto failed = PrepareMaterials("haptics sample", files, false, materials, err)) {
        return *failed;
    }

    // In place before the player wakes, or the loading's log lines would be missed. The order of
    // these locals matters on the way out too: they are destroyed in reverse, so the engine goes
    // while the logger is still installed, and the logger goes before the sink it points to.
    log::CallbackSink sink(
        [&](const log::Entry& entry) { err << java::LogEntryText(entry) << "\n"; });
    log::Logger logger;
    logger.AddSink(&sink);
    const log::ScopedLogger scopedLogger(logger);
    engine::Engine engine;
    const auto& player = WakePlayer<MobileHapticsVibration>(engine, materials);
    AMobileHapticsReader::MaterialInfos infos;
    if (!player.GetMaterialInfos(0, infos)) {
        err << "haptics sample: " << files[0] << ": " << RejectedText() << "\n";
        return 1;
    }
    if (json) {
        // The ordered type keeps the keys as inserted, which is the order the usage text lists;
        // the plain json type would sort them by name.
        nlohmann::ordered_json record;
        record["id"] = infos.id;
        record["vibrationLength"] = FloatJson(infos.vibrationLength);
        record["textureLength"] = FloatJson(infos.textureLength);
        record["pattern"] = *infos.pattern;
        record["timePattern"] = *infos.timePattern;
        record["globalPattern"] = *infos.globalPattern;
        out << record.dump() << "\n";
    } else {
        out << "id " << infos.id << "\n"
            << "vibrationLength " << FloatText(infos.vibrationLength) << "\n"
            << "textureLength " << FloatText(infos.textureLength) << "\n"
            << "pattern " << JoinedText(*infos.pattern) << "\n"
            << "timePattern " << JoinedText(*infos.timePattern) << "\n"
            << "globalPattern " << JoinedText(*infos.globalPattern) << "\n";
    }
    return 0;
}

const RegisterCommand registered({"sample", "print the sampled record of a haptic material", kUsage,
                                  Run});

}  // namespace
}  // namespace vornik::tools
