// haptics convert: a Core Haptics pattern turned into a haptic material of ours, so it can be
// edited, linted, plotted and played like any other: its vibration curve is the pattern's
// intensity as haptics ahap --play renders it, one step each 5 ms.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/haptics/command.h"
#include "apps/haptics/pattern_input.h"
#include "apps/haptics/phone_session.h"

namespace vornik::tools {
namespace {

const std::string kUsage =
    "usage: haptics convert PATTERN.ahap --out MATERIAL.json\n\n"
    "Renders the Core Haptics pattern into the players' 5 ms waveform (as haptics ahap --play\n"
    "plays it) and writes a haptic material whose vibration curve holds each step's intensity\n"
    "(a step curve, a key where the level changes), named after MATERIAL. What the material\n"
    "cannot say is lost: sharpness, the feel of a transient beyond its 10 ms at its intensity,\n"
    "audio events, timing finer than 5 ms and parameter curves between steps\n"
    "(docs/core-haptics.md). A player samples the curve's start twice, so the material plays\n"
    "one 5 ms step later than the pattern.\n\n"
    "Exit 1 when the pattern has errors, 2 for a usage error or a file that cannot be read or\n"
    "written.\n";

// The key times: a level starts half a step before the player samples it, so the sample falls
// inside it whatever the rounding of either time.
double KeyTime(std::size_t step) {
    constexpr double kStep = playback::ios::RenderedPattern::VALUE_StepSeconds;
    return step == 0 ? 0.0 : (static_cast<double>(step) - 0.5) * kStep;
}

// Seconds or a level with the digits that read back as the same step; no float noise.
double Rounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string pattern, output;
    try {
        for (size_t i = 0; i < args.size();) {
            if (args[i] == "--out") {
                output = ValueOf(args, i);
            } else if (args[i].starts_with("--")) {
                throw UsageError("unknown argument '" + args[i] + "'");
            } else if (!pattern.empty()) {
                throw UsageError("one PATTERN only");
            } else {
                pattern = args[i++];
            }
        }
        if (pattern.empty()) {
            throw UsageError("PATTERN is required");
        }
        if (output.empty()) {
            throw UsageError("--out MATERIAL.json is required");
        }
    } catch (const std::invalid_argument& error) {
        err << "haptics convert: " << error.what() << "\n(see haptics convert --help)\n";
        return 2;
    }
    const RenderedPatternFile read = RenderPatternFile(pattern);
    for (const std::string& problem : read.problems) {
        err << pattern << ": " << problem << "\n";
    }
    if (!read.rendered) {
        err << "haptics convert: " << pattern << " cannot be played; nothing written\n";
        return read.problems.size() == 1 && read.problems[0].starts_with("cannot read") ? 2 : 1;
    }
    for (const std::string& note : read.rendered->notes) {
        err << "haptics convert: note: " << note << "\n";
    }
    const std::vector<std::int32_t>& steps = read.rendered->amplitudes;
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (k == 0 || steps[k] != steps[k - 1]) {
            keys.push_back({Rounded(KeyTime(k), 4), Rounded(steps[k] / 255.0, 6)});
        }
    }
    keys.push_back({Rounded(static_cast<double>(steps.size()) *
                                playback::ios::RenderedPattern::VALUE_StepSeconds,
                            4),
                    0});
    // Written by hand so each key stays a pair on its line, as designers write them.
    const auto text = [](const std::string& value) { return nlohmann::json(value).dump(); };
    std::string material =
        "{\n  \"version\": 1,\n  \"name\": " + text(std::filesystem::path(output).stem().string()) +
        ",\n  \"description\": " +
        text("Converted from " + std::filesystem::path(pattern).filename().string() +
             " by haptics convert: its intensity every 5 ms; sharpness and "
             "audio are not kept.") +
        ",\n  \"vibration\": {\n    \"kind\": \"keyframes\",\n"
        "    \"interpolation\": \"step\",\n    \"keys\": [";
    constexpr size_t kKeysPerLine = 6;
    for (size_t i = 0; i < keys.size(); ++i) {
        material += (i == 0 ? "" : i % kKeysPerLine == 0 ? ",\n      " : ", ") + keys[i].dump();
    }
    material += "]\n  }\n}\n";
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << material;
    file.close();
    if (!file) {
        err << "haptics convert: cannot write " << output << "\n";
        return 2;
    }
    out << "wrote " << output << " (" << steps.size() << " steps of 5 ms, " << keys.size()
        << " keys)\n";
    return 0;
}

const RegisterCommand registered({"convert",
                                  "turn a Core Haptics pattern into an editable haptic material",
                                  kUsage, Run});

}  // namespace
}  // namespace vornik::tools
