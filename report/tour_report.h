#pragma once

// The headless tour's report: a self-contained HTML page that pictures every vibration the tour
// played (an SVG of its waveform, with the envelope the phone's motor makes of it) and, beside
// it, what lesser phones would have played for the same request (phone_replay.h). Rows are
// grouped by page, name the control, material and player behind each vibration, share one time
// scale, and fold runs of near-identical vibrations (a slider's pulses) into one row with a count;
// a table per material ends the page. The rows are worked out first (report_rows.h), then written.
//
// Input is the trace the headless host writes (trace_reading.h); a line the page cannot use is
// named in the report's problems and skipped, the rest is reported.

#include <ostream>
#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/java/device_profile.h"
#include "platform/vibration/phone.h"
#include "report/trace_reading.h"

namespace vornik::report {

struct TourReport {
    std::string title = "Showcase tour";
    java::DeviceProfile tourPhone;  // what the tour ran on
    // Its vibration motor, for the felt envelope and the warnings.
    actuator::ActuatorProfile motor = vibration::DefaultPhone().motor;
    TraceReading trace;
    std::string traceFile;  // shown on the page
    // The run's own errors (a scene object left out, a script line skipped), listed on the page.
    std::vector<std::string> errors;
};

// Replays every vibration through the bridge (see PlayOn): call it when nothing else plays.
void WriteTourReport(std::ostream& out, const TourReport& report);

// A few lines for the terminal: how many vibrations, by path, and problems.
std::string TourSummary(const TourReport& report);

}  // namespace vornik::report
