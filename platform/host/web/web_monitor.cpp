/*
 * Keeps the last pattern sent to the browser and its times, and draws them as a small panel.
 * Vibrated and Cancelled only store; Draw, given a time on the same clock, works out the total,
 * the pulses and the cursor afresh on each call. Even entries of a pattern are on durations and
 * odd ones pauses, and a negative time stands for something that has not happened.
 */
#include "platform/host/web/web_monitor.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/host/web/pattern_text.h"

namespace vornik::web {
namespace {

using desktop::Color;
using desktop::WindowRect;

const Color kPanel{0.12f, 0.13f, 0.15f, 1};
const Color kTrack{0.18f, 0.19f, 0.22f, 1};
const Color kOn{0.38f, 0.75f, 1.0f, 1};
const Color kText{0.90f, 0.91f, 0.93f, 1};
const Color kFaint{0.60f, 0.62f, 0.66f, 1};
const Color kCursor{1, 1, 1, 0.8f};

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", t);
    return text;
}

}  // namespace

void WebMonitor::Vibrated(std::span<const uint32_t> pattern, double now) {
    _pattern.assign(pattern.begin(), pattern.end());
    _sentAt = now;
    _cancelledAt = -1;
    ++_calls;
}

void WebMonitor::Cancelled(double now) {
    // A cancel before the first pattern has nothing to end, so it is not recorded.
    if (_sentAt >= 0) {
        _cancelledAt = now;
    }
}

void WebMonitor::Draw(desktop::Renderer2D& renderer, desktop::Font* font, const WindowRect& area,
                      double now) const {
    renderer.FillRoundedRect(area, 10, kPanel);
    const float left = area.x + 16;
    const float width = area.width - 32;
    float y = area.y + 30;
    const auto line = [&](const std::string& text, float size, const Color& color) {
        if (font != nullptr) {
            renderer.DrawText(*font, std::string_view(text), {left, y}, size, color);
        }
        // Advances without a font too, so the track and the rows keep their places.
        y += size + 8;
    };
    line("Last vibration", 18, kText);
    if (_sentAt < 0) {
        line("nothing yet: press a button on the phone", 13, kFaint);
        return;
    }
    const uint64_t total = std::accumulate(_pattern.begin(), _pattern.end(), uint64_t{0});
    size_t pulses = 0;
    // For [10, 10, 5] the total is 25 ms and the pulses are 2; an on time of zero is not a pulse.
    for (size_t i = 0; i < _pattern.size(); i += 2) {
        pulses += _pattern[i] > 0 ? 1 : 0;
    }
    line("at " + Seconds(_sentAt) + ", " + std::to_string(total) + " ms, " +
             std::to_string(pulses) + (pulses == 1 ? " pulse" : " pulses"),
         13, kFaint);

    // The pattern on one scale, on durations in the colour of the vibrator running.
    const WindowRect track{left, y, width, 28};
    renderer.FillRect(track, kTrack);
    if (total > 0) {
        // A track 268 wide and a total of 25 ms make 10.72 pixels per millisecond. The check above
        // keeps an empty or all-zero pattern from dividing by zero.
        const double scale = track.width / static_cast<double>(total);
        double at = 0;
        for (size_t i = 0; i < _pattern.size(); ++i) {
            const double w = _pattern[i] * scale;
            if (i % 2 == 0 && w > 0) {
                renderer.FillRect({track.x + static_cast<float>(at), track.y,
                                   std::max(1.0f, static_cast<float>(w)), track.height},
                                  kOn);
            }
            // The true width is added, not the one-pixel minimum drawn, so very short pulses do
            // not push later ones to the right.
            at += w;
        }
        // Where the vibrator is now, while the pattern plays.
        const double elapsed = (now - _sentAt) * 1000;
        const bool cut = _cancelledAt >= 0 && now >= _cancelledAt;
        if (!cut && elapsed >= 0 && elapsed <= static_cast<double>(total)) {
            const float x = track.x + static_cast<float>(elapsed * scale);
            renderer.DrawLine({x, track.y - 3}, {x, track.y + track.height + 3}, 2, kCursor);
        }
    }
    y += track.height + 22;
    line("0 ms", 12, kFaint);
    // Takes back the 12 + 8 the line above moved, so both ends of the scale share a row.
    y -= 20;
    if (font != nullptr) {
        const std::string end = std::to_string(total) + " ms";
        // Right-aligned with the track's end, by the text's measured width.
        const float endWidth = font->Measure(desktop::DecodeUtf8(end), 12);
        renderer.DrawText(*font, std::string_view(end), {left + width - endWidth, y}, 12, kFaint);
    }
    y += 28;
    // Values are dropped from the end until the line fits the panel.
    const auto fits = [&](const std::string& text) {
        return font == nullptr || font->Measure(desktop::DecodeUtf8(text), 12) <= width;
    };
    line(FittedPatternLine(_pattern, "navigator.vibrate(", ")", fits), 12, kText);
    if (_cancelledAt >= 0) {
        line("cancelled at " + Seconds(_cancelledAt), 12, kFaint);
    }
    line(std::to_string(_calls) + (_calls == 1 ? " pattern" : " patterns") + " sent", 12, kFaint);
}

}  // namespace vornik::web
