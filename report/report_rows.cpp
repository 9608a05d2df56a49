/*
 * Groups a trace's vibrations into pages and rows, replays the first vibration of a row on the
 * compared phones and totals the results per material, before any HTML is written. BuildRows makes
 * one pass in tour order: a vibration joins the last row when Alike accepts it or else starts a
 * new one, and then counts towards its row, page and material. Only a new row costs replays and
 * warning checks; the vibrations that join it reuse them. FoldKnockOns stands apart and works on a
 * list of messages alone.
 */
#include "report/report_rows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/actuator/waveform_warnings.h"
#include "platform/vibration/phone_warnings.h"
#include "report/waveform_svg.h"

namespace vornik::report {
namespace {

using vibration::StepsDuration;
using vibration::WaveformStep;

// Compares with the run's first vibration, not the one before, so lengths can't drift along a run:
// after 20 ms, 24 ms joins, but 28 ms then starts a new row. The 1e-9 keeps a difference of
// exactly 5 ms inside despite floating-point error.
bool Alike(const ReportRow& row, const TracedVibration& v, const std::vector<WaveformStep>& steps) {
    const TracedVibration& f = *row.first;
    return f.where == v.where && f.player == v.player && f.material == v.material &&
           f.kind == v.kind && f.control == v.control && f.path == v.path &&
           f.momentKind == v.momentKind &&
           std::abs(StepsDuration(row.own) - StepsDuration(steps)) <= kFoldLength + 1e-9;
}

// The reason at the end of a message ("...: Corrupted material"), by which like errors are known.
std::string Reason(const std::string& message) {
    // The last separator counts: "a: b: c" gives "c", and a message without one is its own reason.
    const size_t colon = message.rfind(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

}  // namespace

std::vector<RowWarning> FoldWarnings(const std::vector<actuator::WaveformWarning>& warnings) {
    std::vector<RowWarning> folded;
    for (const actuator::WaveformWarning& warning : warnings) {
        // Entries keep the order in which their kinds first appear.
        const auto same = std::find_if(folded.begin(), folded.end(),
                                       [&](const RowWarning& w) { return w.kind == warning.kind; });
        if (same != folded.end()) {
            ++same->count;
        } else {
            folded.push_back({warning.kind, warning.text, 1});
        }
    }
    return folded;
}

const char* WarningCategoryName(WarningCategory category) {
    switch (category) {
        case WarningCategory::Silent:
            return "silent";
        case WarningCategory::PartlyLost:
            return "partly lost";
        case WarningCategory::TooShort:
            return "too short for the motor";
        case WarningCategory::MayGlitch:
            return "may glitch";
    }
    return "";
}

WarningCategory CategoryOf(actuator::WaveformWarningKind kind) {
    using K = actuator::WaveformWarningKind;
    switch (kind) {
        case K::Silent:
            return WarningCategory::Silent;
        case K::PartlyLost:
            return WarningCategory::PartlyLost;
        case K::LongWaveformOld:
            return WarningCategory::MayGlitch;
        // Both kinds leave the switch for the TooShort below, as would a kind not listed.
        case K::ShortBurst:
        case K::FineSteps:
            break;
    }
    return WarningCategory::TooShort;
}

ReportRows BuildRows(const TraceReading& trace, const java::DeviceProfile& tourPhone,
                     const actuator::ActuatorProfile& motor) {
    ReportRows rows;
    rows.phones = ComparedPhones();
    const std::vector<ComparedPhone>& phones = rows.phones;
    // Starts at the 0.05 s default, which is thus the shortest span: a trace of 10 ms pulses is
    // still drawn over 50 ms.
    double longest = rows.span;
    std::map<std::string, size_t> materialIndex;
    size_t lastMoment = 0;  // the moment line of the vibration before
    size_t number = 0;
    for (const TracedVibration& v : trace.vibrations) {
        ++number;
        // Only the last page is compared, so a page visited again later gets a group of its own:
        // A, B, A makes three.
        if (rows.pages.empty() || rows.pages.back().where != v.where) {
            rows.pages.push_back({v.where, {}, 0});
        }
        PageGroup& page = rows.pages.back();
        ++page.vibrations;
        std::vector<WaveformStep> own = TracedSteps(v);
        // Read here because `own` may be moved into the row below.
        const int peak = PeakAmplitude(own);
        if (page.rows.empty() || !Alike(page.rows.back(), v, own)) {
            ReportRow row;
            row.first = &v;
            for (const ComparedPhone& phone : phones) {
                row.plays.push_back(PlayOn(v, phone.profile, phone.pulses, phone.motor));
                longest = std::max(longest, StepsDuration(row.plays.back().steps));
            }
            // The request as the trace has it, judged on each phone by the one set of rules.
            std::vector<int64_t> timings;
            std::vector<int32_t> amplitudes;
            vibration::StepsAsWaveform(own, timings, amplitudes);
            row.warnings =
                FoldWarnings(vibration::WarningsOnPhone(tourPhone, motor, timings, amplitudes));
            for (const ComparedPhone& phone : phones) {
                // Pulses are felt as the amplitudes they render: judged as on a phone with
                // amplitude control.
                java::DeviceProfile judged = phone.profile;
                judged.amplitudeControl = judged.amplitudeControl || phone.pulses;
                row.phoneWarnings.push_back(FoldWarnings(
                    vibration::WarningsOnPhone(judged, phone.motor, timings, amplitudes)));
            }
            row.number = number;
            longest = std::max(longest, StepsDuration(own));
            row.own = std::move(own);
            page.rows.push_back(std::move(row));
        }
        // Taken after the push_back above, which may move the rows.
        ReportRow& row = page.rows.back();
        if (v.momentLine != 0 && (row.count == 0 || v.momentLine != lastMoment)) {
            ++row.moments;
        }
        lastMoment = v.momentLine;
        row.last = &v;
        ++row.count;
        row.lowestPeak = std::min(row.lowestPeak, peak);
        row.highestPeak = std::max(row.highestPeak, peak);

        const std::string key = v.materialFile.empty() ? v.material : v.materialFile;
        // An index, not a pointer, since the vector grows and may reallocate.
        auto [at, added] = materialIndex.try_emplace(key, rows.materials.size());
        if (added) {
            MaterialSummary summary;
            summary.key = key;
            summary.label = MaterialLabel(v);
            summary.phoneResults.resize(phones.size());
            summary.flagged.resize(phones.size() + 1);
            rows.materials.push_back(std::move(summary));
        }
        MaterialSummary& summary = rows.materials[at->second];
        ++summary.played;
        if (std::find(summary.pages.begin(), summary.pages.end(), v.where) == summary.pages.end()) {
            summary.pages.push_back(v.where);
        }
        ++summary.tourPaths[v.path];
        // A row is flagged once for its run, under its first vibration's number.
        if (row.count == 1) {
            const auto flag = [&](size_t phone, const std::vector<RowWarning>& warnings) {
                for (const RowWarning& warning : warnings) {
                    // ShortBurst and FineSteps share a category, so one row could be added twice;
                    // as row numbers only rise, checking the last entry is enough to prevent it.
                    std::vector<size_t>& rowsOf = summary.flagged[phone][CategoryOf(warning.kind)];
                    if (rowsOf.empty() || rowsOf.back() != row.number) {
                        rowsOf.push_back(row.number);
                    }
                }
            };
            flag(0, row.warnings);
            for (size_t p = 0; p < phones.size(); ++p) {
                flag(p + 1, row.phoneWarnings[p]);
            }
        }
        // Counted per vibration, not per row: a run of 14 adds 14 to the result of its one replay.
        for (size_t p = 0; p < phones.size(); ++p) {
            const PhonePlay& play = row.plays[p];
            const bool silent = PeakAmplitude(play.steps) == 0;
            ++summary.phoneResults[p][silent ? std::string("silent")
                                             : std::string(vibration::BridgePathName(play.path))];
        }
    }
    // A longest play of 3 s is held to 2 s here.
    rows.span = std::min(longest, kLongestSpan);
    return rows;
}

std::string MaterialLabel(const TracedVibration& v) {
    if (v.material.empty()) {
        return "(not named in the trace)";
    }
    return v.materialFile.empty() ? v.material : v.material + " (" + v.materialFile + ")";
}

std::vector<ProblemGroup> FoldKnockOns(const std::vector<std::string>& messages) {
    std::vector<ProblemGroup> folded;
    std::map<std::string, size_t> byReason;
    std::optional<size_t> rendererMissing;
    for (const std::string& message : messages) {
        // Tested before the reasons, and only once the renderer message has been seen: a
        // "Corrupted material" that came earlier is sorted by its reason like the others.
        if (rendererMissing && message.find("Corrupted material") != std::string::npos) {
            folded[*rendererMissing].knockOns.push_back(message);
            continue;
        }
        const auto known = byReason.find(Reason(message));
        if (known != byReason.end()) {
            folded[known->second].knockOns.push_back(message);
            continue;
        }
        // The size before the push_back below is the index the new group gets, so nothing may be
        // added to the list in between.
        byReason.emplace(Reason(message), folded.size());
        if (message.find("renderer") != std::string::npos &&
            message.find("not available") != std::string::npos) {
            rendererMissing = folded.size();
        }
        folded.push_back({message, {}});
    }
    return folded;
}

}  // namespace vornik::report
