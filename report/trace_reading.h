#pragma once

// Reading the trace the headless host writes (JSON lines) for the vibrations it started: each
// createWaveform and one-shot vibrate(ms) call, with where the tour was and what asked for it. A
// line the report cannot use is named in the reading's problems and skipped; the rest is read.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/vibration/bridge_path.h"

namespace vornik::report {

// A vibration as the tour's phone received it, and so (amplitudes clamped to 1..255 aside) as
// the player asked for it.
struct TracedVibration {
    size_t line = 0;               // in the trace, from 1
    std::optional<double> time;    // seconds, when the trace says
    std::optional<int64_t> frame;  // when the trace says
    std::string where;             // the page or scene, when the trace says ("page 2: Sliders")
    vibration::BridgePath path = vibration::BridgePath::None;
    std::vector<int64_t> timings;
    std::optional<std::vector<int32_t>> amplitudes;  // none for a timing-only waveform
    int32_t repeat = -1;
    int64_t legacyMilliseconds = 0;  // for a legacy buzz
    // What asked for it, when the trace says: the "play" line before the call (the player's
    // object path, the material's name and file, "vibration", "texture" or "stiffness") and the
    // control of the last press before it.
    std::string player;
    std::string material;
    std::string materialFile;
    std::string kind;
    std::string control;
    // The runner's moment it followed in its level, when the trace says: the kind ("pickup",
    // "punch"...), the runner's z as the trace wrote it, and the moment's trace line (0: none).
    std::string momentKind;
    std::string momentZ;
    size_t momentLine = 0;
};

struct TraceReading {
    std::vector<TracedVibration> vibrations;
    std::vector<std::string> problems;  // "line 12: not JSON (...)"
    size_t lines = 0;
};

// The vibrations started in a trace: createWaveform calls and one-shot vibrate(ms) calls.
TraceReading ReadTrace(std::istream& trace);

}  // namespace vornik::report
