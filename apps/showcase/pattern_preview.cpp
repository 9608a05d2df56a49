/*
 * Runs a pattern file through three steps, reading, rendering and vibrating, and stops at the
 * first that fails. Each message goes through one helper into both the returned preview and the
 * log, so the two agree in content and order.
 */
#include "apps/showcase/pattern_preview.h"

#include <cstdint>
#include <span>

#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/ios/pattern_file.h"
#include "playback/ios/render_ahap.h"

namespace vornik::showcase {
namespace {

constexpr const char* kContext = "pattern preview";

}  // namespace

PatternPreview PlayPatternFile(const std::string& file) {
    PatternPreview preview;
    const auto say = [&](log::Level level, const std::string& text) {
        preview.messages.push_back(text);
        log::Write(level, text, kContext);
    };
    const playback::ios::PatternFile read = playback::ios::ReadPatternFile(file);
    if (!read.text) {
        say(log::Level::Error, read.error);
        preview.failed = true;
        return preview;
    }
    const playback::ios::RenderedPattern rendered = playback::ios::RenderAhap(*read.text);
    // All problems are reported before errors stop the file, so its warnings are seen as well.
    for (const auto& problem : rendered.problems) {
        say(problem.severity == playback::ios::Severity::Error ? log::Level::Error
                                                               : log::Level::Warning,
            file + ": " + ToString(problem));
    }
    if (playback::ios::HasErrors(rendered.problems)) {
        say(log::Level::Error, file + " has errors; nothing played");
        preview.failed = true;
        return preview;
    }
    for (const std::string& note : rendered.notes) {
        say(log::Level::Info, file + ": " + note);
    }
    // A pattern that renders to nothing is no failure: played and failed both stay false.
    if (rendered.amplitudes.empty()) {
        return preview;
    }
    say(log::Level::Info,
        "playing " + file + ": " + std::to_string(rendered.amplitudes.size()) + " steps of 5 ms");
    const std::vector<std::int64_t> timings = rendered.Timings();
    // Not const, because the bridge is given a writable span of amplitudes. Both vectors are named
    // locals so that the spans point at storage that lasts through the call; -1 asks for no repeat
    // and false for no cancelling.
    std::vector<std::int32_t> waveform = rendered.Waveform();
    Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction::Vibrate(
        std::span<const std::int64_t>(timings), std::span<std::int32_t>(waveform), -1, false);
    preview.played = true;
    return preview;
}

}  // namespace vornik::showcase
