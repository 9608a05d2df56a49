#pragma once

// What the web host asks of the page it runs in, through the page's JavaScript: the browser's
// vibrator, the screen's safe area, the page's state for whoever waits on it (a test, a person),
// and its notices. Only the web build has these.

#include <cstdint>
#include <span>
#include <string>

namespace vornik::web {

// navigator.vibrate(pattern): on and off durations in milliseconds, on first.
void Vibrate(std::span<const uint32_t> pattern);
// navigator.vibrate(0).
void CancelVibration();

// The insets the phone keeps clear (CSS env(safe-area-inset-*)), in CSS pixels.
struct SafeInsets {
    double top = 0, right = 0, bottom = 0, left = 0;
};
SafeInsets SafeAreaInsets();

// document.documentElement.dataset.state: "loading", "running", "done" or "error"; the reason of
// an error is shown in the page.
void SetPageState(const std::string& state, const std::string& reason = {});
// A line in the page's status area (a reload's outcome, a problem drawing), and the console.
void ShowStatus(const std::string& text, bool problem);

}  // namespace vornik::web
