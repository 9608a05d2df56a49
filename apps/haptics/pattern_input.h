#pragma once

// Core Haptics pattern files where a command takes materials (lint, plot, convert): read,
// checked and rendered into the players' 5 ms waveform as haptics ahap --play renders them
// (docs/core-haptics.md), so a pattern is judged and drawn as the phone would play it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "playback/ios/pattern_file.h"
#include "playback/ios/render_ahap.h"

namespace vornik::tools {

// A file the commands take as a pattern rather than a material: by its extension.
inline bool IsPatternFile(const std::string& file) {
    return std::filesystem::path(file).extension() == ".ahap";
}

struct RenderedPatternFile {
    std::optional<playback::ios::RenderedPattern> rendered;  // none when it cannot be played
    // "cannot read FILE: reason", or the pattern's problems as "path: severity: problem".
    std::vector<std::string> problems;
};

// Reads and renders `file`; nothing is rendered when it cannot be read or has errors.
inline RenderedPatternFile RenderPatternFile(const std::string& file) {
    RenderedPatternFile result;
    const playback::ios::PatternFile read = playback::ios::ReadPatternFile(file);
    if (!read.text) {
        result.problems.push_back(read.error);
        return result;
    }
    playback::ios::RenderedPattern rendered = playback::ios::RenderAhap(*read.text);
    for (const auto& problem : rendered.problems) {
        result.problems.push_back(ToString(problem));
    }
    if (!playback::ios::HasErrors(rendered.problems)) {
        result.rendered = std::move(rendered);
    }
    return result;
}

}  // namespace vornik::tools
