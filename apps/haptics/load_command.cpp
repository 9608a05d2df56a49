// haptics load: a player's asset list loaded as the player loads it, then every index looked up.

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

constexpr std::string_view kUsage =
    "usage: haptics load FILE|none ... [--json]\n"
    "\n"
    "Gives the files, in order, to a player as its list of materials (none is an absent entry;\n"
    "write ./none for a file of that name), prints the log lines of the loading in order, then\n"
    "one line per index of the list with what the player's lookup returns:\n"
    "  0 true id=3 material=click vibrationLength=0.03 textureLength=0 pattern[14] ...\n"
    "  2 false id=0 material=none vibrationLength=0 textureLength=0 pattern=none ...\n"
    "An absent entry warns \"Null material\" and moves the later records one index down; a file\n"
    "the renderer rejects is the error \"Corrupted material\" and ends the loading.\n"
    "\n"
    "  --json  JSON lines: {\"log\":...} for log lines, then per index {\"index\":N,\n"
    "          \"found\":...,\"id\":...,\"material\":...,\"vibrationLength\":...,\n"
    "          \"textureLength\":...,\"pattern\":[...],\"timePattern\":[...],\n"
    "          \"globalPattern\":[...]} (null for what the record lacks)\n"
    "\n"
    "Exit 1 when the renderer cannot be loaded, 2 for a usage error or a file that cannot be\n"
    "read.\n";

int UsageError(std::ostream& err, const std::string& what) {
    err << "haptics load: " << what << "\n(see haptics load --help)\n";
    return 2;
}

// Keeps an absent array apart from an empty one: pattern=none against pattern[0]. As a template it
// does not tie the record's arrays to one element type.
template <typename T>
std::string SizeText(const char* name, const std::shared_ptr<std::vector<T>>& values) {
    return std::string(name) + (values ? "[" + std::to_string(values->size()) + "]" : "=none");
}

// The same distinction in JSON: null when the record has no array, [] when it has one without
// values.
template <typename T>
nlohmann::ordered_json ArrayJson(const std::shared_ptr<std::vector<T>>& values) {
    return values ? nlohmann::ordered_json(*values) : nlohmann::ordered_json(nullptr);
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    // No option takes a value, so words are handled one by one and --json may stand anywhere among
    // the files.
    for (const std::string& word : args) {
        if (word == "--json") {
            json = true;
        } else if (word.starts_with("--")) {
            return UsageError(err, "unknown option '" + word + "'");
        } else {
            files.push_back(word);
        }
    }
    // The word none counts as an entry, so a list of it alone is accepted.
    if (files.empty()) {
        return UsageError(err, "at least one FILE (or none) is required");
    }
    std::vector<haptic_renderer::TextAssetRef> materials;
    if (const auto failed = PrepareMaterials("haptics load", files, true, materials, err)) {
        return *failed;
    }

    // Log lines are part of the result here and go to out, not to err. The callback holds
    // references to json and out, which both outlive the sink.
    log::CallbackSink sink([&](const log::Entry& entry) {
        out << (json ? java::LogEntryJson(entry).dump() : java::LogEntryText(entry)) << "\n";
    });
    log::Logger logger;
    logger.AddSink(&sink);
    // Installed before the player wakes, so the lines of the loading are printed ahead of the
    // first lookup. The sink and logger are declared before the engine and so outlive it.
    const log::ScopedLogger scopedLogger(logger);
    engine::Engine engine;
    const auto& player = WakePlayer<MobileHapticsVibration>(engine, materials);
    // The bound is the list as given, not the number of records loaded. For a.json none b.json,
    // both files being accepted, a is found at 0 and b at 1, and index 2 prints false.
    for (size_t index = 0; index < materials.size(); ++index) {
        // Fresh for each index, so that a lookup that fails cannot show anything left from the
        // index before.
        AMobileHapticsReader::MaterialInfos infos;
        const bool found = player.GetMaterialInfos(static_cast<std::int32_t>(index), infos);
        if (json) {
            // ordered_json writes the keys in the order they are set, which is the order kUsage
            // gives.
            nlohmann::ordered_json line;
            line["index"] = index;
            line["found"] = found;
            line["id"] = infos.id;
            line["material"] = infos.material ? nlohmann::ordered_json(infos.material->name)
                                              : nlohmann::ordered_json(nullptr);
            line["vibrationLength"] = FloatJson(infos.vibrationLength);
            line["textureLength"] = FloatJson(infos.textureLength);
            line["pattern"] = ArrayJson(infos.pattern);
            line["timePattern"] = ArrayJson(infos.timePattern);
            line["globalPattern"] = ArrayJson(infos.globalPattern);
            out << line.dump() << "\n";
        } else {
            out << index << (found ? " true" : " false") << " id=" << infos.id
                << " material=" << (infos.material ? infos.material->name : "none")
                << " vibrationLength=" << FloatText(infos.vibrationLength)
                << " textureLength=" << FloatText(infos.textureLength) << " "
                << SizeText("pattern", infos.pattern) << " "
                << SizeText("timePattern", infos.timePattern) << " "
                << SizeText("globalPattern", infos.globalPattern) << "\n";
        }
    }
    // An index that is not found is part of the printed answer and leaves the exit code at 0, also
    // when a rejected material ended the loading.
    return 0;
}

// kUsage is fixed at compile time here, so keeping a view of it does not depend on the order of
// initialisation.
const RegisterCommand registered({"load",
                                  "load a player's list of materials and look up each index",
                                  kUsage, Run});

}  // namespace
}  // namespace vornik::tools
