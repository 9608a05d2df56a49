#pragma once

// The small monitor beside the phone on a desktop browser: the last pattern the page handed to
// the browser's vibrator, drawn as on/off bars on a millisecond scale with its numbers, so a
// designer without a phone at hand sees what it would feel.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host/gl/font.h"
#include "platform/host/gl/phone_layout.h"
#include "platform/host/gl/renderer_2d.h"

namespace vornik::web {

class WebMonitor {
  public:
    // Seconds on the device's clock for each.
    void Vibrated(std::span<const uint32_t> pattern, double now);
    void Cancelled(double now);

    // font may be null (no labels).
    void Draw(desktop::Renderer2D& renderer, desktop::Font* font, const desktop::WindowRect& area,
              double now) const;

  private:
    std::vector<uint32_t> _pattern;  // milliseconds, on first
    double _sentAt = -1;             // none yet
    double _cancelledAt = -1;
    int _calls = 0;
};

}  // namespace vornik::web
