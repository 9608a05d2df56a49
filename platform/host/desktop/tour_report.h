#pragma once

// The headless tour's report: a self-contained HTML page that pictures every vibration the tour
// played (an SVG of its waveform, with the envelope the phone's motor makes of it) and, beside
// it, what two lesser phones would have played for the same request: one of API 26+ without
// amplitude control, one below API 26. Those are not drawn by hand: the request is replayed
// through the vibration bridge on a simulated phone of each profile, so the page shows exactly
// what the bridge would do there. Rows are grouped by page, name the control, material and player
// behind each vibration, share one time scale, and fold runs of near-identical vibrations (a
// slider's pulses) into one row with a count; a table per material ends the page.
//
// Input is the trace the headless host writes (JSON lines); a line this page cannot use is
// named in the report's problems and skipped, the rest is reported.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/host/desktop/bridge_path.h"
#include "platform/host/desktop/vibration_timeline.h"
#include "platform/java/device_profile.h"

namespace vornik::desktop {

// A vibration as the tour's phone received it, and so (amplitudes clamped to 1..255 aside) as
// the player asked for it.
struct TracedVibration {
    size_t line = 0;               // in the trace, from 1
    std::optional<double> time;    // seconds, when the trace says
    std::optional<int64_t> frame;  // when the trace says
    std::string where;             // the page or scene, when the trace says ("page 2: Sliders")
    BridgePath path = BridgePath::None;
    std::vector<int64_t> timings;
    std::optional<std::vector<int32_t>> amplitudes;  // none for a timing-only waveform
    int32_t repeat = -1;
    int64_t legacyMilliseconds = 0;  // for a legacy buzz
    // What asked for it, when the trace says: the "play" line before the call (the player's
    // object path, the material's name and file, "vibration", "texture" or "stiffness") and the
    // control of the last press before it.
    std::string player;
    std::string material;
    std::string materialFile;
    std::string kind;
    std::string control;
};

struct TraceReading {
    std::vector<TracedVibration> vibrations;
    std::vector<std::string> problems;  // "line 12: not JSON (...)"
    size_t lines = 0;
};

// The vibrations started in a trace: createWaveform calls and one-shot vibrate(ms) calls.
TraceReading ReadTrace(std::istream& trace);

struct ComparedPhone {
    std::string name;  // "No amplitude control (API 30)"
    java::DeviceProfile profile;
};

// The phones every vibration is compared on, after the tour's own.
std::vector<ComparedPhone> ComparedPhones();

struct PhonePlay {
    BridgePath path = BridgePath::None;
    std::vector<WaveformStep> steps;
};

// Replays the request through the bridge on a fresh simulated phone with this profile. Resets the
// bridge before and after: call it when nothing else is playing through the bridge.
PhonePlay PlayOn(const TracedVibration& vibration, const java::DeviceProfile& profile);

// An SVG picture of a waveform, amplitude 0..255 over span seconds.
std::string WaveformSvg(const std::vector<WaveformStep>& steps, double span, int width = 320,
                        int height = 90);

struct TourReport {
    std::string title = "Showcase tour";
    java::DeviceProfile tourPhone;    // what the tour ran on
    actuator::ActuatorProfile motor;  // its vibration motor, for the felt envelope
    TraceReading trace;
    std::string traceFile;  // shown on the page
    // The run's own errors (a scene object left out, a script line skipped), listed on the page.
    std::vector<std::string> errors;
};

void WriteTourReport(std::ostream& out, const TourReport& report);

// A few lines for the terminal: how many vibrations, by path, and problems.
std::string TourSummary(const TourReport& report);

}  // namespace vornik::desktop
