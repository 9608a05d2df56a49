/*
 * Sorts log lines by their source and keeps a bounded run of them for the panel. Add classifies an
 * entry from its text, folds it into the last line or appends it, and drops lines from the front
 * past the limit. The level and source switches pick what Visible lists. They and Add share one
 * dirty flag, so a frame in which nothing changed gets the former list back.
 */
#include "platform/host/desktop/log_view.h"

#include <string_view>

namespace vornik::desktop {
namespace {

constexpr std::string_view kBridgePrefix = "VORNIK_LOG ||| ";

bool Same(const log::Entry& a, const log::Entry& b) {
    return a.level == b.level && a.text == b.text && a.context == b.context;
}

// The result indexes _levels, so the order here must stay info, warning, error.
size_t LevelIndex(log::Level level) {
    switch (level) {
        case log::Level::Info:
            return 0;
        case log::Level::Warning:
            return 1;
        case log::Level::Error:
            break;
    }
    return 2;
}

}  // namespace

LogSource SourceOf(const log::Entry& entry) {
    const std::string_view text = entry.text;
    if (text.starts_with(kBridgePrefix)) {
        const std::string_view rest = text.substr(kBridgePrefix.size());
        return rest.starts_with("Vibrate (): ") && rest.ends_with(" called")
                   ? LogSource::BridgeCalls
                   : LogSource::Bridge;
    }
    // A texture player's line: the material's name, then the samples as numbers.
    const size_t newline = text.find('\n');
    // "Gravel\n0 12 255" counts as samples; "Gravel\n" and "Gravel\n-3" do not, as something must
    // follow the newline and it may hold digits and spaces only.
    if (newline != std::string_view::npos && newline + 1 < text.size() &&
        text.find_first_not_of("0123456789 ", newline + 1) == std::string_view::npos) {
        return LogSource::TextureSamples;
    }
    return LogSource::Program;
}

const char* LogSourceName(LogSource source) {
    switch (source) {
        case LogSource::BridgeCalls:
            return "bridge calls";
        case LogSource::Bridge:
            return "bridge";
        case LogSource::TextureSamples:
            return "texture samples";
        case LogSource::Program:
            break;
    }
    return "program";
}

void LogView::Add(const log::Entry& entry) {
    const LogSource source = SourceOf(entry);
    ++_bySource[static_cast<size_t>(source)];
    if (!_lines.empty() && Same(_lines.back().entry, entry)) {
        ++_lines.back().count;
    } else {
        _lines.push_back({entry, source, 1});
        while (_lines.size() > kKeptLines) {
            // A folded line leaves with its repeats: dropping one that stands for 223 takes 223
            // off its source.
            _bySource[static_cast<size_t>(_lines.front().source)] -= _lines.front().count;
            _lines.pop_front();
        }
    }
    _dirty = true;
}

void LogView::ShowLevel(log::Level level, bool shown) {
    // Compared before the assignment below; setting the value it already has keeps the cached
    // list.
    _dirty |= _levels[LevelIndex(level)] != shown;
    _levels[LevelIndex(level)] = shown;
}

bool LogView::LevelShown(log::Level level) const {
    return _levels[LevelIndex(level)];
}

void LogView::ShowSource(LogSource source, bool shown) {
    _dirty |= _sources[static_cast<size_t>(source)] != shown;
    _sources[static_cast<size_t>(source)] = shown;
}

bool LogView::SourceShown(LogSource source) const {
    return _sources[static_cast<size_t>(source)];
}

const std::vector<LogView::Shown>& LogView::Visible() {
    if (!_dirty) {
        return _visible;
    }
    _visible.clear();
    for (const LogLine& line : _lines) {
        if (!_levels[LevelIndex(line.entry.level)] || !_sources[static_cast<size_t>(line.source)]) {
            continue;
        }
        // With B hidden, A ×3, B, A ×2 becomes one A ×5 that points at the first A.
        if (!_visible.empty() && Same(_visible.back().line->entry, line.entry)) {
            _visible.back().count += line.count;
        } else {
            _visible.push_back({&line, line.count});
        }
    }
    _dirty = false;
    return _visible;
}

}  // namespace vornik::desktop
