/*
 * Writes the tour's report as one HTML page, and a short plain-text summary of the same trace.
 * WriteTourReport first has BuildRows do the grouping, replaying and judging, then only formats
 * the result, streaming it front to back: introduction, errors, contents, materials with warnings,
 * a table per page, and totals per material. The early sections link forward to ids that later
 * ones write, so both sides must build the ids from the same numbers. Column order follows the
 * list of compared phones throughout. TourSummary needs no rows and counts straight from the
 * trace.
 */
#include "report/tour_report.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "report/html_text.h"
#include "report/report_rows.h"
#include "report/waveform_svg.h"

namespace vornik::report {
namespace {

using vibration::BridgePath;
using vibration::BridgePathName;
using vibration::StepsDuration;

// Amplitude control is mentioned only when there is a vibrator: "API 30, no vibrator", but "API
// 30, no amplitude control".
std::string ProfileText(const java::DeviceProfile& profile) {
    std::string text = "API " + std::to_string(profile.apiLevel);
    if (!profile.vibratorPresent) {
        return text + ", no vibrator";
    }
    return text + (profile.amplitudeControl ? ", amplitude control" : ", no amplitude control");
}

// Why a phone plays nothing of a request that the tour's phone felt.
std::string SilentNote(const ComparedPhone& phone, const PhonePlay& play) {
    // Has to come before the plain on/off case, since a phone playing pulses reports the same
    // OnOff path and would otherwise get the threshold's explanation.
    if (play.path == BridgePath::OnOff && phone.pulses) {
        return "silent as pulses too: too faint for the motor";
    }
    if (play.path == BridgePath::OnOff) {
        return "silent on a phone without amplitude control: every step is at or below 125";
    }
    return "silent on " + phone.name;
}

// The last part of an object path, which is what the scene calls the player.
std::string ShortPath(const std::string& path) {
    // Keeps the last two parts: "Scene/Canvas/Button" gives "Canvas/Button". A path with fewer
    // than two slashes comes back whole. The test for a slash at 0 is needed because 0 - 1 wraps
    // to npos, which would make rfind search the whole string and find that same slash again.
    const size_t slash = path.rfind('/');
    const size_t before =
        slash == std::string::npos || slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    return before == std::string::npos ? path : path.substr(before + 1);
}

void WriteProblems(std::ostream& out, const std::string& heading,
                   const std::vector<std::string>& messages) {
    // Without messages the heading is left out as well, so callers need not check.
    if (messages.empty()) {
        return;
    }
    out << "<p>" << EscapeHtml(heading) << "</p><ul>";
    for (const ProblemGroup& group : FoldKnockOns(messages)) {
        out << "<li class=\"problem\">" << EscapeHtml(group.first);
        // The knock-ons stay in the page but are closed up under the first message until the
        // reader opens them.
        if (!group.knockOns.empty()) {
            out << "<details><summary>and " << group.knockOns.size()
                << " more it caused or like it</summary><ul>";
            for (const std::string& knockOn : group.knockOns) {
                out << "<li>" << EscapeHtml(knockOn) << "</li>";
            }
            out << "</ul></details>";
        }
        out << "</li>";
    }
    out << "</ul>\n";
}

}  // namespace

void WriteTourReport(std::ostream& out, const TourReport& report) {
    // The rows hold pointers into report.trace, so the report has to stay alive and unchanged
    // until the last table is written. The replays on the compared phones all happen in this call,
    // before the first byte goes out.
    const ReportRows rows = BuildRows(report.trace, report.tourPhone, report.motor);
    const std::vector<ComparedPhone>& phones = rows.phones;
    const std::vector<PageGroup>& pages = rows.pages;
    const double span = rows.span;
    // Kept unescaped, like the motor text below; each place that writes them calls EscapeHtml
    // itself.
    const std::string tourPhone = "Tour phone (" + ProfileText(report.tourPhone) + ")";
    const std::string tourMotor = actuator::MotorText(report.motor);

    // On a narrow screen (a phone's, 390 px) the tables' cells stack, each picture under the name
    // of its phone; on a laptop the pictures shrink to share the width.
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        << "<title>" << EscapeHtml(report.title) << "</title><style>"
        << "body{font-family:sans-serif;background:#0e1014;color:#d6d9de;margin:24px}"
        << "h1,h2,h3{font-weight:500}h2{margin-top:32px}h3{font-size:15px;margin:14px 0 4px}"
        << "table{border-collapse:collapse;max-width:100%}"
        << "td,th{padding:6px 10px;vertical-align:top;border-bottom:1px solid #262b33}"
        << "th{text-align:left;font-weight:500;color:#9aa0a8}a{color:#7cc4f5}"
        << ".path{font-size:12px;color:#9aa0a8}.meta{font-size:12px;color:#8c929c}"
        << ".what{font-size:13px;max-width:220px}.count{color:#ffd36b;font-weight:600}"
        << ".note{font-size:12px;color:#ffb36b;max-width:" << kPlotWidth + kLeftMargin << "px}"
        << "svg.wave{width:100%;max-width:" << kLeftMargin + kPlotWidth + 14 << "px;height:auto}"
        << ".mark{font-size:9px;fill:#8c929c}.legend{font-size:12px;color:#9aa0a8}"
        << ".moment td{color:#ffd36b;font-weight:600;padding-top:14px}"
        << ".problem{color:#f07a6a}.silent{color:#ffb36b}summary{cursor:pointer;color:#c9a0a0}"
        << ".weak li{margin:3px 0}.tag{color:#ffb36b}li,td{overflow-wrap:break-word}"
        << "td[data-phone]::before{display:none}"
        << "@media (max-width:760px){body{margin:12px}ul,ol{padding-left:20px}"
        << "table,tbody,tr,td{display:block}"
        << "tr:first-child:has(th){display:none}tr{border-bottom:2px solid #262b33;padding:4px 0}"
        << "td{border:none;padding:4px 2px}.what,.note{max-width:none}"
        << "td[data-phone]::before{display:block;content:attr(data-phone);font-size:12px;"
        << "color:#9aa0a8;margin-bottom:2px}}"
        << "</style></head><body>\n";
    out << "<h1>" << EscapeHtml(report.title) << "</h1>\n";
    out << "<p class=\"meta\">" << report.trace.vibrations.size() << " vibrations in "
        << EscapeHtml(report.traceFile.empty() ? std::string("the trace") : report.traceFile)
        << ". Each is shown as the tour's phone (" << EscapeHtml(ProfileText(report.tourPhone))
        << ") played it, and as the vibration bridge plays the same request on lesser "
           "phones; one without amplitude control twice, at the on/off threshold and as pulses "
           "felt as the amplitudes.</p>\n";
    // The span is in seconds, so 0.05 is written as "50" ms.
    out << "<p class=\"legend\">Every picture spans the same " << FixedNumber(span * 1000, 0)
        << " ms (ticks in ms) and amplitudes 0..255: <span style=\"color:#38c8b0\">&#9632; "
           "commanded</span>, <span style=\"color:#ff9d4d\">&#9472; felt on the motor</span> ("
        << EscapeHtml(actuator::MotorText(report.motor))
        << " on the tour's phone, each phone's own in its column; docs/actuator-model.md).</p>\n";
    WriteProblems(out, "The run reported errors:", report.errors);
    WriteProblems(out, "Trace lines that could not be read:", report.trace.problems);

    // Each vibration BuildRows reads enters both a page and a material. Pages therefore exist
    // exactly when materials do, and the links to #weak and #materials have their targets whenever
    // this list is written.
    if (!pages.empty()) {
        out << "<p>Contents:</p><ol class=\"contents\">"
            << "<li><a href=\"#weak\">Materials with warnings</a></li>";
        for (size_t i = 0; i < pages.size(); ++i) {
            // Numbered from 1 by position, as the page headings further down are; the page's name
            // may be empty or occur twice, so it can't serve as the id.
            out << "<li><a href=\"#part" << i + 1 << "\">"
                << EscapeHtml(pages[i].where.empty() ? std::string("(no page)") : pages[i].where)
                << "</a> <span class=\"meta\">" << pages[i].vibrations
                << (pages[i].vibrations == 1 ? " vibration" : " vibrations") << "</span></li>";
        }
        out << "<li><a href=\"#materials\">By material</a></li></ol>\n";
    }

    // The weak materials at a glance: by phone, each material with a warning there, what kind,
    // and links to the rows that show it.
    if (!rows.materials.empty()) {
        out << "<h2 id=\"weak\">Materials with warnings</h2>\n";
        // One pass more than there are compared phones: flagged[0] belongs to the tour's phone and
        // flagged[p] to phones[p - 1].
        for (size_t p = 0; p <= phones.size(); ++p) {
            out << "<h3>" << EscapeHtml(p == 0 ? tourPhone : phones[p - 1].name) << "</h3>";
            bool any = false;
            for (const MaterialSummary& m : rows.materials) {
                const auto& flagged = m.flagged[p];
                if (flagged.empty()) {
                    continue;
                }
                // The list is opened by the first material that has a warning on this phone. If
                // none has, `any` stays false and the paragraph after the loop stands in its
                // place, so no empty list is written and the closing tag matches an opening one.
                out << (any ? "" : "<ul class=\"weak\">") << "<li><b>" << EscapeHtml(m.label)
                    << "</b>: ";
                any = true;
                const char* separator = "";
                // A map, so the categories come in the order of the enum, with "silent" first.
                for (const auto& [category, numbers] : flagged) {
                    out << separator << "<span class=\"tag\">" << WarningCategoryName(category)
                        << "</span> (";
                    constexpr size_t kLinked = 5;
                    // With 8 rows flagged, the first 5 are linked and "and 3 more" follows; with 5
                    // or fewer there is no such ending.
                    for (size_t i = 0; i < numbers.size() && i < kLinked; ++i) {
                        out << (i == 0 ? "" : ", ") << "<a href=\"#v" << numbers[i] << "\">#"
                            << numbers[i] << "</a>";
                    }
                    if (numbers.size() > kLinked) {
                        out << " and " << numbers.size() - kLinked << " more";
                    }
                    out << ")";
                    separator = ", ";
                }
                out << "</li>";
            }
            out << (any ? "</ul>\n" : "<p class=\"meta\">nothing to warn of</p>\n");
        }
    }

    // Shared by the tour's column and the compared phones' columns, so a repeated warning looks
    // the same in both: its text once, then the count.
    const auto writeWarnings = [&out](const std::vector<RowWarning>& warnings) {
        for (const RowWarning& warning : warnings) {
            out << "<div class=\"note\">" << EscapeHtml(warning.text);
            if (warning.count > 1) {
                out << " <span class=\"count\">&times;" << warning.count << "</span>";
            }
            out << "</div>";
        }
    };
    // Vibrations written so far, across all pages. Rows come in tour order and their counts add up
    // to the vibrations before them, so number + 1 equals row.number at the start of each row. The
    // visible number and the anchor agree only while this holds; skipping a row here without
    // adding its count would break it.
    size_t number = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageGroup& page = pages[i];
        out << "<h2 id=\"part" << i + 1 << "\">"
            << EscapeHtml(page.where.empty() ? std::string("(no page)") : page.where) << "</h2>\n";
        out << "<table><tr><th>#</th><th>what played</th><th>" << EscapeHtml(tourPhone)
            << "<div class=\"path\">" << EscapeHtml(tourMotor) << "</div></th>";
        for (const ComparedPhone& phone : phones) {
            out << "<th>" << EscapeHtml(phone.name) << "<div class=\"path\">"
                << EscapeHtml(actuator::MotorText(phone.motor)) << "</div></th>";
        }
        out << "</tr>\n";
        // Starts again with each page, so the first row that has a moment gets its heading even if
        // the page before ended under the same one.
        size_t shownMoment = 0;
        for (const ReportRow& row : page.rows) {
            const TracedVibration& v = *row.first;
            // A heading for each moment a row starts under; a row that goes on under the moment
            // the row before ended with (the boss's contacts after the last punch) has none.
            if (v.momentLine != 0 && v.momentLine != shownMoment) {
                // Spans the number, the description, the tour's phone and the compared phones: 3 +
                // 4 = 7 columns for four phones.
                out << "<tr class=\"moment\"><td colspan=\"" << 3 + phones.size() << "\">"
                    << EscapeHtml(v.momentKind);
                if (row.moments > 1) {
                    out << " <span class=\"count\">&times;" << row.moments << "</span>";
                }
                if (!v.momentZ.empty()) {
                    out << " at z " << EscapeHtml(v.momentZ);
                    // A range is written only when the run ends at another place than it began:
                    // "at z 12 to 40", but just "at z 12" when both are equal or the last has no
                    // position.
                    if (row.last->momentZ != v.momentZ && !row.last->momentZ.empty()) {
                        out << " to " << EscapeHtml(row.last->momentZ);
                    }
                }
                out << "</td></tr>\n";
            }
            shownMoment = row.last->momentLine;
            // With 4 vibrations written and a run of 14, the cell reads 5 to 18 and its id is v5,
            // the target of the links under the materials with warnings.
            out << "<tr class=\"row\"><td id=\"v" << row.number << "\">" << number + 1;
            if (row.count > 1) {
                out << "&ndash;" << number + row.count;
            }
            number += row.count;
            out << "</td><td class=\"what\">";
            if (row.count > 1) {
                out << "<span class=\"count\">&times;" << row.count << "</span> ";
            }
            out << "<b>" << EscapeHtml(MaterialLabel(v)) << "</b><br>";
            if (!v.control.empty()) {
                out << "control <b>" << EscapeHtml(v.control) << "</b><br>";
            }
            if (!v.player.empty()) {
                out << "<span class=\"meta\">" << EscapeHtml(v.kind.empty() ? "" : v.kind + " · ")
                    << "player " << EscapeHtml(ShortPath(v.player)) << "</span><br>";
            }
            out << "<span class=\"meta\">";
            // Time and frame are each written only if the trace gave them; the line number is
            // always there to find the entry by.
            if (v.time) {
                out << FixedNumber(*v.time, 3) << " s, ";
            }
            if (v.frame) {
                out << "frame " << *v.frame << ", ";
            }
            out << "trace line " << v.line << "<br>"
                << FixedNumber(StepsDuration(row.own) * 1000, 0) << " ms";
            // The length above is the first vibration's, while the peaks cover the whole run, so a
            // slider whose pulses grow from 40 to 200 shows both ends although one picture is
            // drawn.
            if (row.count > 1) {
                out << "; peak " << row.lowestPeak;
                if (row.highestPeak != row.lowestPeak) {
                    out << "&ndash;" << row.highestPeak;
                }
                out << " over the run (the first is drawn)";
            }
            out << "</span></td>";
            // The narrow layout hides the header row and shows data-phone above each picture
            // instead, so this attribute has to carry the same name as the column's heading. The
            // picture is inserted as markup, without escaping.
            out << "<td data-phone=\"" << EscapeHtml(tourPhone) << "\">"
                << WaveformPicture(row.own, span, report.motor) << "<div class=\"path\">"
                << BridgePathName(v.path) << "</div>";
            writeWarnings(row.warnings);
            out << "</td>";
            for (size_t p = 0; p < phones.size(); ++p) {
                const PhonePlay& play = row.plays[p];
                // The path alone can't tell pulses from the on/off threshold, so the phone's own
                // setting is needed to label them. A pulse phone that took another path keeps that
                // path's name.
                const bool pulsed = phones[p].pulses && play.path == BridgePath::OnOff;
                out << "<td data-phone=\"" << EscapeHtml(phones[p].name) << "\">"
                    << WaveformPicture(play.steps, span, phones[p].motor) << "<div class=\"path\">"
                    << (pulsed ? std::string_view("on/off pulses") : BridgePathName(play.path))
                    << "</div>";
                writeWarnings(row.phoneWarnings[p]);
                // The note below is a fallback. It is written only if no warning has already
                // called the vibration silent, the replay has no strength at all, and the tour's
                // phone did play something; a request that was silent from the start is not blamed
                // on the compared phone.
                const bool saysSilent =
                    std::any_of(row.phoneWarnings[p].begin(), row.phoneWarnings[p].end(),
                                [](const RowWarning& w) {
                                    return w.kind == actuator::WaveformWarningKind::Silent;
                                });
                if (!saysSilent && PeakAmplitude(play.steps) == 0 && PeakAmplitude(row.own) > 0) {
                    out << "<div class=\"note\">" << EscapeHtml(SilentNote(phones[p], play))
                        << "</div>";
                }
                out << "</td>";
            }
            out << "</tr>\n";
        }
        out << "</table>\n";
    }

    if (!rows.materials.empty()) {
        out << "<h2 id=\"materials\">By material</h2>\n<table><tr><th>material</th><th>played</th>"
            << "<th>pages</th><th>Tour phone</th>";
        for (const ComparedPhone& phone : phones) {
            out << "<th>" << EscapeHtml(phone.name) << "</th>";
        }
        out << "</tr>\n";
        const auto writeFlags = [&out](
                                    const std::map<WarningCategory, std::vector<size_t>>& flags) {
            for (const auto& [category, numbers] : flags) {
                // Silent gets no tag here: the compared phones' cells already count silent plays
                // among their results. The other categories appear by name only, as the rows are
                // linked further up.
                if (category != WarningCategory::Silent) {
                    out << "<br><span class=\"tag\">" << WarningCategoryName(category) << "</span>";
                }
            }
        };
        for (const MaterialSummary& m : rows.materials) {
            out << "<tr><td>" << EscapeHtml(m.label) << "</td><td>" << m.played << "</td><td>";
            for (size_t i = 0; i < m.pages.size(); ++i) {
                out << (i == 0 ? "" : "<br>")
                    << EscapeHtml(m.pages[i].empty() ? std::string("(no page)") : m.pages[i]);
            }
            out << "</td><td data-phone=\"" << EscapeHtml(tourPhone) << "\">";
            const char* separator = "";
            for (const auto& [path, count] : m.tourPaths) {
                out << separator << count << " " << BridgePathName(path);
                separator = "<br>";
            }
            writeFlags(m.flagged[0]);
            out << "</td>";
            // phoneResults[p] belongs to phones[p], but its flags are at p + 1, because the tour's
            // phone takes the first place there.
            for (size_t p = 0; p < m.phoneResults.size(); ++p) {
                out << "<td data-phone=\"" << EscapeHtml(phones[p].name) << "\">";
                separator = "";
                for (const auto& [result, count] : m.phoneResults[p]) {
                    // The comparison relies on the exact word BuildRows stores for a play without
                    // strength; if it changed in one place only, the result would still be counted
                    // but lose its colour.
                    out << separator << count << " "
                        << (result == "silent" ? "<span class=\"silent\">silent</span>"
                                               : EscapeHtml(result));
                    separator = "<br>";
                }
                writeFlags(m.flagged[p + 1]);
                out << "</td>";
            }
            out << "</tr>\n";
        }
        out << "</table>\n";
    }
    out << "</body></html>\n";
}

// Plain text, so nothing is escaped, and no phone is simulated. Three vibrations may give "3
// vibrations played (2 played with amplitudes, 1 not played) in 40 trace lines". The path is the
// one the trace recorded, not that of a replay.
std::string TourSummary(const TourReport& report) {
    std::map<BridgePath, size_t> byPath;
    for (const TracedVibration& v : report.trace.vibrations) {
        ++byPath[v.path];
    }
    std::ostringstream out;
    out << report.trace.vibrations.size() << " vibrations played";
    // The first separator doubles as the opening bracket, so a trace without vibrations opens
    // none. The closing bracket therefore depends on byPath too: "0 vibrations played in 12 trace
    // lines".
    const char* separator = " (";
    for (const auto& [path, count] : byPath) {
        // "58 played with amplitudes", not "58 amplitudes": the count is of vibrations.
        const char* how = path == BridgePath::Amplitudes   ? "played with amplitudes"
                          : path == BridgePath::OnOff      ? "played on/off"
                          : path == BridgePath::LegacyBuzz ? "played as the legacy buzz"
                                                           : "not played";
        out << separator << count << " " << how;
        separator = ", ";
    }
    out << (byPath.empty() ? "" : ")") << " in " << report.trace.lines << " trace lines";
    if (!report.trace.problems.empty()) {
        // Each problem starts on a new indented line, and the text ends without a line break,
        // which is left to the caller.
        out << "; " << report.trace.problems.size() << " lines could not be read:";
        for (const std::string& problem : report.trace.problems) {
            out << "\n  " << problem;
        }
    }
    return out.str();
}

}  // namespace vornik::report
