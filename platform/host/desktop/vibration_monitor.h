#pragma once

// The side panel, drawn with Dear ImGui: the waveform the vibrator is playing with a cursor that
// moves while it plays and the envelope the phone's motor makes of it (with the motor model's
// warnings), the path the bridge took, a timeline of every call the simulated device received,
// controls that change the phone's vibrator while the program runs, the audio preview's switch,
// frame timings and the log.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/host/desktop/log_view.h"
#include "platform/host/gl/phone_layout.h"
#include "platform/java/device_profile.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "platform/vibration/felt_waveform.h"
#include "platform/vibration/vibration_timeline.h"

struct ImVec2;

namespace vornik::desktop {

// The waveform plot's colour: what the window test looks for in the pixels.
inline constexpr unsigned char kWaveformRgb[3] = {56, 200, 176};

struct MonitorFrame {
    double now = 0;  // the device's clock
    float fps = 0;
    float engineMs = 0;  // the engine's share of the last frame
    float drawMs = 0;    // drawing and the panel
    bool audioAvailable = false;
};

// The words over the plot: "Playing" and what asked for the vibration shown, or, before anything
// has played, that nothing has. `named` is false when `what` is a stand-in (drawn faint).
struct PlayingHeading {
    std::string_view lead;  // empty: `what` stands alone
    std::string_view what;
    bool named = false;
};
inline PlayingHeading HeadingOverThePlot(bool anythingShown, std::string_view playLabel) {
    if (!playLabel.empty()) {
        return {"Playing", playLabel, true};
    }
    if (!anythingShown) {
        return {"", "Nothing has played yet", false};
    }
    return {"Playing", "(what asked for it is not known)", false};
}

class VibrationMonitor {
  public:
    // Listens to the device's calls until destroyed.
    explicit VibrationMonitor(java::SimulatedDevice& device);
    ~VibrationMonitor();
    VibrationMonitor(const VibrationMonitor&) = delete;
    VibrationMonitor& operator=(const VibrationMonitor&) = delete;

    void AddLog(const log::Entry& entry);

    // Told when the panel changes the phone's vibrator (API level, amplitude control, vibrator
    // present); the host applies it to the device.
    std::function<void(const java::DeviceProfile&)> onProfileChange;
    // The audio switch, and what it plays: the commanded waveform, or what a hand feels of it
    // on the phone's motor.
    bool audioEnabled = true;
    bool hearFelt = false;
    // The phone's motor when the profile is none of the presets (a preset brings its own).
    actuator::ActuatorProfile motor;
    // How a phone without amplitude control plays a waveform: at the bridge's threshold (false)
    // or as pulses felt as the amplitudes (true). The panel switches it and tells the host.
    bool pulses = false;
    std::function<void(bool)> onPulsesChange;

    // What asked for the vibration the plot shows, as the app knows it: "tap (haptics/tap.json)
    // · control VibrateTap · player VibrationsPage/Player". The monitor's header names it; the
    // host knows no materials or players.
    void SetPlayLabel(std::string label) { _playLabel = std::move(label); }
    const std::string& PlayLabel() const { return _playLabel; }
    // The waveform the player made for the vibration about to start (the app hears it from the
    // players): the next vibration's warnings judge it as the player made it, so a phone without
    // amplitude control says which taps it loses. A vibration no request came before is judged
    // on what the phone played.
    void SetRequest(std::vector<std::int64_t> timings, std::vector<std::int32_t> amplitudes);

    // Plays again the last file dropped on the window (a material or a pattern): the header's
    // Replay button, shown while the app has set it.
    std::function<void()> onReplay;

    LogView& Log() { return _logView; }
    // The shown vibration's warnings, as the panel last drew them.
    const std::vector<actuator::WaveformWarning>& Warnings() const { return _felt.Warnings(); }

    // The felt strength (0..255) of the shown vibration at the device's time `now`.
    int FeltAmplitudeAt(double now) const;

    // Between ImGui::NewFrame and ImGui::Render: the panel over area (window pixels).
    void Draw(const WindowRect& area, const MonitorFrame& frame);

    const vibration::VibrationTimeline& Timeline() const { return _timeline; }
    const vibration::LastVibration& Last() const { return _last; }
    // Where the waveform plot was last drawn, window pixels.
    WindowRect WaveformRect() const { return _waveformRect; }

  private:
    void DrawProfile();
    void DrawWaveform(const MonitorFrame& frame);
    void DrawCalls(const MonitorFrame& frame);
    void DrawLog();

    java::SimulatedDevice& _device;
    java::SimulatedDevice::ListenerId _listener = 0;
    vibration::VibrationTimeline _timeline;
    vibration::LastVibration _last;  // what the plot shows, kept past a cancel
    LogView _logView;
    // A request waiting for its vibration, and whether one came before the shown vibration.
    std::optional<std::pair<std::vector<std::int64_t>, std::vector<std::int32_t>>> _request;
    std::string _playLabel;
    bool _scrollCalls = false;
    bool _scrollLog = false;
    WindowRect _waveformRect;
    std::vector<vibration::WaveformStep> _steps;  // DrawWaveform's, kept between frames
    vibration::FeltWaveform _felt;                // the shown vibration on the motor
    // Of _felt's warnings, those the panel lists; they live in _felt.
    std::vector<const actuator::WaveformWarning*> _shownWarnings;
    std::vector<ImVec2> _feltPoints;  // the envelope's line, kept between frames
};

}  // namespace vornik::desktop
