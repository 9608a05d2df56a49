#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/log/log.h"
#include "report/phone_replay.h"
#include "report/tour_report.h"
#include "tests/report/played_trace.h"

namespace vornik::report {
namespace {

using testing::kTrace;

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(TourReport, APageWithAPictureForEveryPhoneOfEveryVibration) {
    log::Capture capture;
    TourReport report;
    std::istringstream trace(kTrace);
    report.trace = ReadTrace(trace);
    report.traceFile = "out/tour/trace.jsonl";
    report.errors = {"tour.txt:6: cannot resolve @Play <now>"};
    std::ostringstream page;
    WriteTourReport(page, report);
    const std::string html = page.str();

    // The tour's phone, then each lesser one (the first on/off phone twice: threshold, pulses).
    EXPECT_EQ(Count(html, "<svg class=\"wave\""), 3u * (1u + ComparedPhones().size()));
    EXPECT_NE(html.find("No amplitude control, API 30"), std::string::npos);
    EXPECT_NE(html.find("No amplitude control, API 30, pulse"), std::string::npos);
    EXPECT_NE(html.find("on/off pulses"), std::string::npos);
    EXPECT_NE(html.find("line 4: not JSON"), std::string::npos);
    EXPECT_NE(html.find("cannot resolve @Play &lt;now&gt;"), std::string::npos)
        << "the run's errors are listed, escaped";
    EXPECT_EQ(html.find("<script"), std::string::npos) << "the page must stand on its own";
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));

    const std::string summary = TourSummary(report);
    EXPECT_NE(summary.find("3 vibrations played (1 played with amplitudes"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("3 lines could not be read"), std::string::npos) << summary;
}

TEST(TourReport, RowsNameWhatPlayedFoldRunsAndShareOneScale) {
    std::istringstream trace(testing::kPlayedTrace);
    TourReport report;
    report.trace = ReadTrace(trace);
    ASSERT_EQ(report.trace.vibrations.size(), 5u);
    const TracedVibration& tap = report.trace.vibrations[0];
    EXPECT_EQ(tap.material, "tap");
    EXPECT_EQ(tap.materialFile, "haptics/tap.json");
    EXPECT_EQ(tap.player, "Root/ButtonsPage/Player");
    EXPECT_EQ(tap.kind, "vibration");
    EXPECT_EQ(tap.control, "TapButton");
    EXPECT_EQ(report.trace.vibrations[4].material, "") << "no play line: nothing to name";

    std::ostringstream page;
    WriteTourReport(page, report);
    const std::string html = page.str();
    // Grouped by page, with contents; the three pulses are one row.
    EXPECT_NE(html.find("<a href=\"#part1\">page 1: Buttons</a>"), std::string::npos) << html;
    EXPECT_NE(html.find("<h2 id=\"part2\">page 2: Long</h2>"), std::string::npos);
    EXPECT_EQ(Count(html, "<tr class=\"row\">"), 3u);
    EXPECT_NE(html.find("&times;3</span> <b>spring (haptics/spring.json)</b>"), std::string::npos);
    EXPECT_NE(html.find("peak 60&ndash;120 over the run"), std::string::npos);
    EXPECT_NE(html.find("control <b>TapButton</b>"), std::string::npos);
    // One scale for all: the 400 ms buzz sets it, so the 35 ms tap is drawn at its length.
    EXPECT_NE(html.find("spans the same 400 ms"), std::string::npos);
    // Each picture that plays has the motor's envelope over the commanded steps.
    EXPECT_EQ(Count(html, "class=\"felt\""), Count(html, "class=\"commanded\""));
    // The pulses at or below 125 play nothing without amplitude control, and it says why.
    EXPECT_NE(html.find("silent on a phone without amplitude control: every step is at or below "
                        "125"),
              std::string::npos);
    // The summary by material.
    EXPECT_NE(html.find("<h2 id=\"materials\">By material</h2>"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>spring (haptics/spring.json)</td><td>3</td>"), std::string::npos);
}

// Each phone's column carries that phone's warnings for the request, like ones said once with a
// count, and the summary at the top names the weak materials by phone, linking to their rows.
TEST(TourReport, WarningsPerPhoneOnceWithACountAndASummaryOfWeakMaterials) {
    constexpr const char* kTaps =
        R"({"t":0.0,"event":"page","index":0,"title":"Taps"}
{"t":0.1,"event":"play","kind":"vibration","player":"Root/P","material":"rattle","file":"haptics/rattle.json"}
{"t":0.1,"call":"createWaveform","timings":[0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5],"amplitudes":[255,255,1,1,255,255,1,1,255,255,1,1,255,255,1,1],"repeat":-1}
{"t":0.5,"event":"play","kind":"vibration","player":"Root/P","material":"hum","file":"haptics/hum.json"}
{"t":0.5,"call":"createWaveform","timings":[0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5],"amplitudes":[90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90,90],"repeat":-1}
)";
    std::istringstream trace(kTaps);
    TourReport report;
    report.trace = ReadTrace(trace);
    std::ostringstream page;
    {
        const log::Capture quiet;
        WriteTourReport(page, report);
    }
    const std::string html = page.str();
    // Four 5 ms taps (the 1s between them are the bridge's zeros): one line with a count on the
    // tour's phone, the one without amplitude control (at the threshold and as pulses, which are
    // judged as the amplitudes they render) and the budget one; the old phone buzzes. The soft
    // hum is silent at the threshold only.
    EXPECT_EQ(Count(html, "a 5 ms burst at 0 ms reaches only"), 4u) << html;
    EXPECT_EQ(Count(html, "<span class=\"count\">&times;4</span></div>"), 4u);
    EXPECT_EQ(Count(html, "silent on a phone without amplitude control"), 2u);

    const size_t summary = html.find("<h2 id=\"weak\">Materials with warnings</h2>");
    ASSERT_NE(summary, std::string::npos);
    const size_t rows = html.find("<h2 id=\"part1\">");
    ASSERT_LT(summary, rows) << "the summary comes before the rows";
    const std::string top = html.substr(summary, rows - summary);
    EXPECT_NE(top.find("<li><b>rattle (haptics/rattle.json)</b>: <span class=\"tag\">too short "
                       "for the motor</span> (<a href=\"#v1\">#1</a>)</li>"),
              std::string::npos)
        << top;
    EXPECT_NE(top.find("<li><b>hum (haptics/hum.json)</b>: <span class=\"tag\">silent</span> (<a "
                       "href=\"#v2\">#2</a>)</li>"),
              std::string::npos)
        << top;
    EXPECT_NE(top.find("<h3>Old phone, API 24</h3><p class=\"meta\">nothing to warn of</p>"),
              std::string::npos)
        << top;
    EXPECT_NE(html.find("<td id=\"v2\">"), std::string::npos) << "the links land on the rows";
}

TEST(TourReport, KnockOnErrorsFoldUnderTheirCause) {
    TourReport report;
    report.errors = {"the haptic renderer is not available: libBrask2.so not found",
                     "Player (MobileHapticsVibration): Corrupted material",
                     "Other (MobileHapticsTexture): Corrupted material",
                     "tour.txt:3: cannot resolve @Nope"};
    std::ostringstream page;
    WriteTourReport(page, report);
    const std::string html = page.str();
    EXPECT_EQ(Count(html, "<li class=\"problem\">"), 2u) << html;
    EXPECT_NE(html.find("<summary>and 2 more it caused or like it</summary>"), std::string::npos);
}

TEST(TourReport, ALevelsRowsStandUnderTheMomentsThatCausedThem) {
    // A level's start colour (no moment yet), a pickup, a gate, two punches in a row and the
    // boss's contact after them, and a page after the level, whose vibration follows no moment.
    const std::string wave =
        R"("event":"android","call":"createWaveform","timings":[0,5,0,5],"amplitudes":[90,90,200,200],"repeat":-1})";
    const std::string punch =
        R"("event":"android","call":"createWaveform","timings":[0,5,0,5,0,5],"amplitudes":[255,255,255,255,90,90],"repeat":-1})";
    const std::string contact =
        R"("event":"android","call":"createWaveform","timings":[0,40],"amplitudes":[0,120],"repeat":-1})";
    std::istringstream trace(
        R"({"t":0.1,"frame":1,"event":"scene","name":"tutorial0","index":1,"objects":80})"
        "\n"
        R"({"t":0.1,"frame":1,)" +
        wave + "\n" +
        R"({"t":1.0,"frame":60,"event":"moment","moment":"pickup","z":19.0,"scene":"tutorial0"})"
        "\n"
        R"({"t":1.0,"frame":60,)" +
        wave + "\n" +
        R"({"t":2.0,"frame":120,"event":"moment","moment":"gate","z":69.4,"scene":"tutorial0"})"
        "\n"
        R"({"t":2.0,"frame":120,)" +
        wave + "\n" +
        R"({"t":3.0,"frame":180,"event":"moment","moment":"punch","z":389.81,"scene":"tutorial0"})"
        "\n"
        R"({"t":3.0,"frame":180,)" +
        punch + "\n" +
        R"({"t":3.1,"frame":186,"event":"moment","moment":"punch","z":389.81,"scene":"tutorial0"})"
        "\n"
        R"({"t":3.1,"frame":186,)" +
        punch + "\n" + R"({"t":3.5,"frame":210,)" + contact + "\n" +
        R"({"t":4.0,"frame":240,"event":"page","index":0,"name":"ButtonsPage","title":"Buttons"})"
        "\n"
        R"({"t":4.5,"frame":270,)" +
        wave + "\n");
    TourReport report;
    report.trace = ReadTrace(trace);
    ASSERT_EQ(report.trace.vibrations.size(), 7u);
    std::ostringstream page;
    WriteTourReport(page, report);
    const std::string html = page.str();

    // Five rows in the level (the punches folded), one on the page; a heading per moment, none
    // again for the contact that goes on under the last punch.
    EXPECT_EQ(Count(html, "<tr class=\"row\">"), 6u);
    EXPECT_EQ(Count(html, "<tr class=\"moment\">"), 3u);
    const size_t pickup = html.find(">pickup at z 19.0</td>");
    const size_t gate = html.find(">gate at z 69.4</td>");
    const size_t punches =
        html.find(">punch <span class=\"count\">&times;2</span> at z 389.81</td>");
    const size_t buttons = html.find(">page 1: Buttons</h2>");
    ASSERT_NE(pickup, std::string::npos) << html;
    ASSERT_NE(gate, std::string::npos);
    ASSERT_NE(punches, std::string::npos);
    EXPECT_LT(html.find("<tr class=\"row\">"), pickup) << "the start colour stands before any";
    EXPECT_LT(pickup, gate);
    EXPECT_LT(gate, punches);
    EXPECT_LT(punches, buttons);
    EXPECT_EQ(html.find("<tr class=\"moment\">", buttons), std::string::npos)
        << "a page leaves the level's moments behind";
    EXPECT_EQ(html.find("<tr class=\"row\">", gate), html.rfind("<tr class=\"row\">", punches))
        << "the gate's vibration is its own row, not folded with the pickup's";
}

}  // namespace
}  // namespace vornik::report
