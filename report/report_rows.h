#pragma once

// What the report's page shows, worked out before any of it is written: the vibrations of a trace
// grouped by page into rows (a run of near-identical vibrations, a slider's pulses, is one row
// with a count; in a runner level, under the moment that caused it), each row with what the
// compared phones play of it and the motor's warnings, the shared time scale, a summary per
// material, and the run's messages with their knock-ons folded.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/java/device_profile.h"
#include "platform/vibration/bridge_path.h"
#include "platform/vibration/vibration_timeline.h"
#include "report/phone_replay.h"
#include "report/trace_reading.h"

namespace vornik::report {

// The longest stretch one picture spans, seconds; a longer vibration is cut there, and says so.
inline constexpr double kLongestSpan = 2.0;
// Two vibrations in a row are one row with a count when they come from the same control, player
// and material, follow the same kind of runner moment (or none), and their lengths differ by at
// most a step (seconds): fourteen punches in a row are one row under "punch", a pickup after a
// gate is a row of its own.
inline constexpr double kFoldLength = 0.005;

// Like warnings of one vibration on one phone, said once: the first one's text and how many there
// are (a rhythm of eight short taps is one line with a count, not eight lines).
struct RowWarning {
    actuator::WaveformWarningKind kind;
    std::string text;
    size_t count = 1;
};

// The phone's warnings for a vibration (platform/vibration/phone_warnings.h), like ones folded.
std::vector<RowWarning> FoldWarnings(const std::vector<actuator::WaveformWarning>& warnings);

// One row of the page: a vibration, or a run of near-identical ones.
struct ReportRow {
    const TracedVibration* first = nullptr;  // in the reading the rows were built from
    size_t count = 0;
    int lowestPeak = 255, highestPeak = 0;
    std::vector<vibration::WaveformStep> own;  // as the tour's phone played the first
    std::vector<PhonePlay> plays;              // one per compared phone, for the first of the run
    std::vector<RowWarning> warnings;          // on the tour's phone, for the first of the run
    std::vector<std::vector<RowWarning>> phoneWarnings;  // one list per compared phone
    size_t number = 0;   // of the first vibration of the run in the tour, from 1: its anchor
    size_t moments = 0;  // the runner's moments the run spans (0 when it follows none)
    const TracedVibration* last = nullptr;  // the run's last vibration
};

struct PageGroup {
    std::string where;
    std::vector<ReportRow> rows;
    size_t vibrations = 0;
};

// What the report's summary sorts warnings into.
enum class WarningCategory { Silent, PartlyLost, TooShort, MayGlitch };
// "silent", "partly lost", "too short for the motor", "may glitch"
const char* WarningCategoryName(WarningCategory category);
WarningCategory CategoryOf(actuator::WaveformWarningKind kind);

struct MaterialSummary {
    std::string key;    // the material's file, or its name when the trace gives no file
    std::string label;  // "tap (haptics/tap.json)"
    size_t played = 0;
    std::vector<std::string> pages;
    std::map<vibration::BridgePath, size_t> tourPaths;
    // Per compared phone: how many plays took each path, or were "silent".
    std::vector<std::map<std::string, size_t>> phoneResults;
    // Per phone, the tour's first and then each compared one: the rows (by ReportRow::number)
    // whose vibration of this material has a warning of each category there.
    std::vector<std::map<WarningCategory, std::vector<size_t>>> flagged;
};

struct ReportRows {
    std::vector<ComparedPhone> phones;
    std::vector<PageGroup> pages;            // in the order the tour played them
    std::vector<MaterialSummary> materials;  // in the order first played
    double span = 0.05;                      // seconds every picture spans
};

// The rows of `trace`'s vibrations, the tour's phone being `tourPhone` with `motor`. The rows
// point into `trace`, which must outlive them. Replays through the bridge (see PlayOn).
ReportRows BuildRows(const TraceReading& trace, const java::DeviceProfile& tourPhone,
                     const actuator::ActuatorProfile& motor);

// "tap (haptics/tap.json)", or the material's name alone, or "(not named in the trace)".
std::string MaterialLabel(const TracedVibration& vibration);

// A message with the errors it caused folded under it.
struct ProblemGroup {
    std::string first;
    std::vector<std::string> knockOns;
};

// A message whose reason is one an earlier message already gave is folded under that one, and so
// is every "Corrupted material" after the renderer could not be loaded.
std::vector<ProblemGroup> FoldKnockOns(const std::vector<std::string>& messages);

}  // namespace vornik::report
