#pragma once

// The simulated phone's vibrator wired to the browser's: what the device plays goes to
// navigator.vibrate (java::BrowserVibrator's mapping) and to the monitor that shows the last
// pattern. Independent of drawing, so a page that cannot draw still vibrates.

#include "platform/host/web/web_monitor.h"
#include "platform/java/browser_vibrator.h"
#include "platform/java/simulated_device.h"

namespace vornik::web {

class BrowserPhone {
  public:
    // `device` must outlive this; the monitor's times are on its clock.
    explicit BrowserPhone(java::SimulatedDevice& device);

    // Replays a repeating waveform whose pass has ended; once per frame, after the engine's tick.
    void Update(double now) { _vibrator.Update(now); }

    const WebMonitor& monitor() const { return _monitor; }

  private:
    WebMonitor _monitor;
    java::BrowserVibrator _vibrator;
};

}  // namespace vornik::web
