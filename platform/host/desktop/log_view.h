#pragma once

// What the monitor's log panel shows of the log: the lines kept, like lines in a row folded into
// one with a count ("× 223"), filtered by level and by source. The bridge's line for every
// vibration it starts and a texture player's sample lists are hidden unless asked for: they are
// one per vibration and drown what a designer reads the log for. Kept apart from the drawing so
// it is tested without a window.

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace vornik::desktop {

enum class LogSource {
    Program,         // everything that is not one of the below
    BridgeCalls,     // the bridge's "Vibrate (): ... called", one per vibration
    Bridge,          // the bridge's other lines (no vibrator, no amplitude control, ...)
    TextureSamples,  // a texture player's list of the samples it sent
};
inline constexpr size_t kLogSources = 4;

LogSource SourceOf(const log::Entry& entry);
const char* LogSourceName(LogSource source);  // "bridge calls", "texture samples", ...

struct LogLine {
    log::Entry entry;
    LogSource source = LogSource::Program;
    size_t count = 1;  // like lines in a row, folded into this one
};

class LogView {
  public:
    static constexpr size_t kKeptLines = 2000;  // older lines fall off the front

    void Add(const log::Entry& entry);

    void ShowLevel(log::Level level, bool shown);
    bool LevelShown(log::Level level) const;
    void ShowSource(LogSource source, bool shown);
    bool SourceShown(LogSource source) const;

    // A line that passes the filter, and how many like ones in a row (with hidden ones between)
    // it stands for. Valid until the next Add.
    struct Shown {
        const LogLine* line = nullptr;
        size_t count = 0;
    };
    // The lines that pass the filter, like ones in a row folded: worked out again only after a
    // line or the filter changed.
    const std::vector<Shown>& Visible();
    // How many lines, counted with their repeats, each source has: what its switch hides.
    size_t CountOf(LogSource source) const { return _bySource[static_cast<size_t>(source)]; }

  private:
    std::deque<LogLine> _lines;
    std::array<size_t, kLogSources> _bySource{};
    std::array<bool, 3> _levels{true, true, true};  // info, warning, error
    std::array<bool, kLogSources> _sources{true, false, true, false};
    std::vector<Shown> _visible;
    bool _dirty = true;
};

}  // namespace vornik::desktop
