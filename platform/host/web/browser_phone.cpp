/*
 * Connects the simulated device's vibrator to the page's and keeps a record of each call for the
 * monitor.
 */
#include "platform/host/web/browser_phone.h"

#include "platform/host/web/browser.h"

namespace vornik::web {

// The monitor is declared first, so it exists before the vibrator can call back.
BrowserPhone::BrowserPhone(java::SimulatedDevice& device)
    : _vibrator(device, java::BrowserVibrator::Browser{
                            [this](std::span<const uint32_t> pattern, double time) {
                                Vibrate(pattern);
                                _monitor.Vibrated(pattern, time);
                            },
                            [this](double time) {
                                CancelVibration();
                                _monitor.Cancelled(time);
                            }}) {}

}  // namespace vornik::web
