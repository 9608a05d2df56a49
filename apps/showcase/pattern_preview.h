#pragma once

// A Core Haptics pattern file felt in the preview: rendered into the players' 5 ms waveform
// (docs/core-haptics.md) and played through the vibration bridge, so the monitor shows it and the
// audio preview sounds it like any material's vibration.

#include <string>
#include <vector>

namespace vornik::showcase {

struct PatternPreview {
    bool played = false;
    // "FILE: path: severity: problem" for the file's problems, the rendering's notes, or why the
    // file cannot be read; in the order found.
    std::vector<std::string> messages;
    bool failed = false;  // unreadable, or errors in the pattern: nothing played
};

// Reads, checks and renders `file`, then plays it on the vibrator the bridge is bound to (the
// session's simulated phone). Every message also goes to the log (warnings, errors, notes as
// information), which the monitor shows.
PatternPreview PlayPatternFile(const std::string& file);

}  // namespace vornik::showcase
