#pragma once

// A web browser's vibrator (navigator.vibrate) as the phone the bridge drives. The bridge runs
// unchanged over a simulated device of the browser's kind (BrowserProfile: a waveform API level,
// no amplitude control, since the browser takes durations only), and every waveform the device
// starts is forwarded to the browser as the on/off pattern it takes:
//   - Android's timings alternate off and on, starting with off; the browser's alternate on and
//     off, starting with on. A step is on when its amplitude is not 0. Neighbouring steps of one
//     state are one duration, so the pattern starts with an on duration (0 when the waveform
//     starts off) and has no other zero;
//   - a cancel is navigator.vibrate(0);
//   - a waveform that repeats is replayed from its repeat index each time a pass ends, until it
//     is cancelled or replaced (the browser has no repeat of its own).
// The browser calls are the caller's (the web host makes them with JavaScript), so the mapping
// runs and is tested anywhere.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/java/device_profile.h"
#include "platform/java/simulated_device.h"

namespace vornik::java {

// The API level the browser's phone reports: the first with waveforms (VibrationEffect), so the
// bridge sends timings; nothing a later level adds changes what it sends without amplitude
// control.
inline constexpr int32_t kBrowserApiLevel = android::kVibrationEffectApi;

// The phone a browser is: no amplitude control, a vibrator when the browser has one.
DeviceProfile BrowserProfile(bool vibratorPresent);

// The browser's on/off pattern (milliseconds, on first) of the waveform's steps from `first` on.
std::vector<uint32_t> OnOffPattern(const Vibration& vibration, size_t first = 0);

class BrowserVibrator {
  public:
    // Each with the time of the call on the device's clock (seconds).
    struct Browser {
        std::function<void(std::span<const uint32_t> pattern, double time)> vibrate;
        std::function<void(double time)> cancel;  // navigator.vibrate(0)
    };

    // Listens to `device` (which must outlive this) and forwards what it plays to `browser`.
    BrowserVibrator(SimulatedDevice& device, Browser browser);
    ~BrowserVibrator();
    BrowserVibrator(const BrowserVibrator&) = delete;
    BrowserVibrator& operator=(const BrowserVibrator&) = delete;

    // Replays a repeating waveform whose pass has ended by `now` (seconds on the device's clock).
    // The host calls it once per frame.
    void Update(double now);

  private:
    void Heard(const DeviceCall& call);

    SimulatedDevice& _device;
    Browser _browser;
    SimulatedDevice::ListenerId _listener = 0;
    // The repeating part of the waveform playing, and when its next pass starts.
    std::vector<uint32_t> _repeatPattern;
    double _repeatPeriod = 0;  // seconds
    double _nextPass = 0;
};

}  // namespace vornik::java
