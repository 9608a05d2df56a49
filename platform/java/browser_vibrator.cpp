#include "platform/java/browser_vibrator.h"

#include <algorithm>
#include <limits>

namespace vornik::java {
namespace {

namespace a = android;

uint32_t Milliseconds(int64_t timing) {
    return static_cast<uint32_t>(
        std::clamp<int64_t>(timing, 0, std::numeric_limits<uint32_t>::max()));
}

// Seconds the steps from `first` on last.
double Length(const Vibration& vibration, size_t first) {
    double total = 0;
    for (size_t i = first; i < vibration.timings.size(); ++i) {
        total += static_cast<double>(Milliseconds(vibration.timings[i]));
    }
    return total / 1000.0;
}

}  // namespace

DeviceProfile BrowserProfile(bool vibratorPresent) {
    DeviceProfile profile;
    profile.apiLevel = kBrowserApiLevel;
    profile.vibratorPresent = vibratorPresent;
    profile.amplitudeControl = false;
    return profile;
}

std::vector<uint32_t> OnOffPattern(const Vibration& vibration, size_t first) {
    std::vector<uint32_t> pattern;
    bool on = true;  // the state of the pattern's last entry
    pattern.push_back(0);
    for (size_t i = first; i < vibration.timings.size(); ++i) {
        const uint32_t duration = Milliseconds(vibration.timings[i]);
        if (duration == 0) {
            continue;
        }
        const bool stepOn = i < vibration.amplitudes.size() && vibration.amplitudes[i] != 0;
        if (stepOn != on) {
            pattern.push_back(0);
            on = stepOn;
        }
        // The browser caps each duration far below this; the sum only has to not wrap.
        pattern.back() = static_cast<uint32_t>(std::min<uint64_t>(
            uint64_t{pattern.back()} + duration, std::numeric_limits<uint32_t>::max()));
    }
    return pattern;
}

BrowserVibrator::BrowserVibrator(SimulatedDevice& device, Browser browser)
    : _device(device), _browser(std::move(browser)) {
    _listener = _device.AddListener([this](const DeviceCall& call) { Heard(call); });
}

BrowserVibrator::~BrowserVibrator() {
    _device.RemoveListener(_listener);
}

void BrowserVibrator::Heard(const DeviceCall& call) {
    if (call.className != a::kVibratorClass || !call.thrown.empty() || !call.logged.empty()) {
        return;
    }
    if (call.Is(a::kCancel, a::kNoArguments)) {
        _repeatPattern.clear();
        if (_browser.cancel) {
            _browser.cancel(call.time);
        }
        return;
    }
    const bool vibrate =
        call.Is(a::kVibrate, a::kVibrateEffect) || call.Is(a::kVibrate, a::kVibrateMilliseconds);
    const std::optional<Vibration>& playing = _device.Playing();
    if (!vibrate || !playing) {
        return;
    }
    // A new waveform replaces the one playing, its replays too.
    _repeatPattern.clear();
    const std::vector<uint32_t> pattern = OnOffPattern(*playing);
    if (_browser.vibrate) {
        _browser.vibrate(pattern, call.time);
    }
    const auto repeat = static_cast<size_t>(playing->repeat);
    if (playing->repeat >= 0 && repeat < playing->timings.size()) {
        _repeatPeriod = Length(*playing, repeat);
        // A repeat of no length would replay every frame to no effect.
        if (_repeatPeriod > 0) {
            _repeatPattern = OnOffPattern(*playing, repeat);
            _nextPass = playing->startTime + Length(*playing, 0);
        }
    }
}

void BrowserVibrator::Update(double now) {
    if (_repeatPattern.empty() || now < _nextPass) {
        return;
    }
    // The browser starts the pass now, a frame's time late at most: the next one waits for all
    // of it, so no pass is cut short.
    _nextPass = now + _repeatPeriod;
    if (_browser.vibrate) {
        _browser.vibrate(_repeatPattern, now);
    }
}

}  // namespace vornik::java
