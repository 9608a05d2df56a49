// haptics ahap: writes a buffer of intensity samples, or a haptic material's sampled vibration,
// as a Core Haptics pattern, or checks a pattern file.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/haptics/command.h"
#include "apps/haptics/player_session.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "playback/ios/check_ahap.h"
#include "playback/ios/ios_utilities.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::tools {
namespace {

using playback::ios::iOSUtilities;

constexpr std::string_view kUsage =
    "usage: haptics ahap --buffer V1,V2,... [--sharpness S] [--duration D] [--timestep T]\n"
    "       haptics ahap FILE [--sharpness S]\n"
    "       haptics ahap --check FILE\n"
    "\n"
    "The first form prints the pattern of one continuous event of D seconds whose intensity\n"
    "follows the samples, one every T seconds (default 0.005); S is the event's sharpness\n"
    "(default 0.5), D defaults to the number of samples times T. --buffer \"\" is an empty\n"
    "buffer (the event alone); without --buffer there is no buffer and nothing is printed.\n"
    "\n"
    "The second form samples a haptic material as a player does and writes its vibration: one\n"
    "sample per 5 ms step (amplitude / 255), timestep 0.005, lasting the vibration's length.\n"
    "Exit 1 when the renderer rejects the material or cannot be loaded.\n"
    "\n"
    "The third form checks a pattern file: it prints \"ok\" and exits 0 when the file is valid,\n"
    "else one line per problem, \"path: problem\", and exits 1. Exit 2 for a usage error or a\n"
    "file that cannot be read.\n";

// A finite number in the whole of `text`, read without the locale.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0F;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

int UsageError(std::ostream& err, const std::string& what) {
    err << "haptics ahap: " << what << "\n" << kUsage;
    return 2;
}

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, error)) {
        in.open(file, std::ios::binary);
    }
    if (!in.is_open()) {
        err << "haptics ahap: cannot read '" << file << "'\n";
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err << "haptics ahap: cannot read '" << file << "'\n";
        return 2;
    }
    const auto problems = playback::ios::CheckAhap(text);
    if (problems.empty()) {
        out << "ok\n";
        return 0;
    }
    for (const auto& problem : problems) {
        out << ToString(problem) << "\n";
    }
    return 1;
}

// The pattern of a material's sampled vibration: pair k of the player's amplitudes is the k-th
// 5 ms step.
int Sample(const std::string& file, float sharpness, std::ostream& out, std::ostream& err) {
    std::vector<haptic_renderer::TextAssetRef> materials;
    if (const auto failed = PrepareMaterials("haptics ahap", std::vector<std::string>{file}, false,
                                             materials, err)) {
        return *failed;
    }
    log::CallbackSink sink([&](const log::Entry& entry) {
        err << "[" << log::LevelName(entry.level) << "] " << entry.text << "\n";
    });
    log::Logger logger;
    logger.AddSink(&sink);
    const log::ScopedLogger scopedLogger(logger);
    engine::Engine engine;
    const auto& player = WakePlayer<playback::MobileHapticsVibration>(engine, materials);
    playback::AMobileHapticsReader::MaterialInfos infos;
    if (!player.GetMaterialInfos(0, infos)) {
        err << "haptics ahap: " << file << ": the renderer rejected the material\n";
        return 1;
    }
    std::vector<float> buffer;
    for (size_t i = 0; i < infos.pattern->size(); i += 2) {
        // The reader does not clamp; an intensity outside 0..1 is not one Core Haptics plays.
        const float intensity = static_cast<float>((*infos.pattern)[i]) / 255.0F;
        buffer.push_back(std::clamp(intensity, 0.0F, 1.0F));
    }
    constexpr float kTimestep = playback::AMobileHapticsReader::PATTERN_STEP;
    const auto pattern = iOSUtilities::BufferToAHAP(std::span<const float>(buffer), sharpness,
                                                    infos.vibrationLength, kTimestep);
    out << *pattern << "\n";
    return 0;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--buffer" || word == "--sharpness" || word == "--duration" ||
            word == "--timestep" || word == "--check") {
            if (i + 1 >= args.size()) {
                return UsageError(err, word + " needs a value");
            }
            if (!options.emplace(word, args[i + 1]).second) {
                return UsageError(err, word + " given twice");
            }
            ++i;
        } else if (word.starts_with("--")) {
            return UsageError(err, "unknown option '" + word + "'");
        } else {
            positional.push_back(word);
        }
    }

    if (!positional.empty()) {
        if (positional.size() > 1) {
            return UsageError(err, "more than one FILE given");
        }
        for (const char* name : {"--buffer", "--duration", "--timestep", "--check"}) {
            if (options.contains(name)) {
                return UsageError(err, std::string(name) + " does not go with FILE");
            }
        }
        float sharpness = 0.5F;
        if (const auto given = options.find("--sharpness"); given != options.end()) {
            const auto value = ParseNumber(given->second);
            if (!value) {
                return UsageError(err,
                                  "--sharpness '" + given->second + "' is not a finite number");
            }
            sharpness = *value;
        }
        return Sample(positional[0], sharpness, out, err);
    }

    if (const auto check = options.find("--check"); check != options.end()) {
        if (options.size() > 1) {
            return UsageError(err, "--check takes no other option");
        }
        return Check(check->second, out, err);
    }

    std::map<std::string, float> numbers{{"--sharpness", 0.5F}, {"--timestep", 0.005F}};
    for (const char* name : {"--sharpness", "--duration", "--timestep"}) {
        if (const auto given = options.find(name); given != options.end()) {
            const auto value = ParseNumber(given->second);
            if (!value) {
                return UsageError(
                    err, std::string(name) + " '" + given->second + "' is not a finite number");
            }
            numbers[name] = *value;
        }
    }

    const auto bufferText = options.find("--buffer");
    if (bufferText == options.end()) {
        err << "haptics ahap: no --buffer, so no buffer and no pattern\n";
        return 0;
    }
    std::vector<float> buffer;
    if (!bufferText->second.empty()) {
        std::string_view rest = bufferText->second;
        for (size_t index = 1;; ++index) {
            const size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            const auto value = ParseNumber(item);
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
    const float timestep = numbers["--timestep"];
    const float duration = numbers.contains("--duration")
                               ? numbers["--duration"]
                               : static_cast<float>(buffer.size()) * timestep;
    const auto pattern = iOSUtilities::BufferToAHAP(std::span<const float>(buffer),
                                                    numbers["--sharpness"], duration, timestep);
    out << *pattern << "\n";
    return 0;
}

const RegisterCommand registered({
    "ahap",
    "write samples or a material's vibration as a Core Haptics pattern, or check one",
    kUsage,
    Run,
});

}  // namespace
}  // namespace vornik::tools
