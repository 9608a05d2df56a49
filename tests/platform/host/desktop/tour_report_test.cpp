/*
 * Feeds small JSON-lines traces to the reader and checks what comes out at each stage: vibrations
 * with their path and page, problems tied to line numbers, the same request played on lesser
 * phones, and the finished HTML page with its summary. ReadTrace turns a stream into a
 * TraceReading, which a TourReport holds beside the run's errors for WriteTourReport and
 * TourSummary. HTML is checked by searching for fragments and counting them, so changes to markup
 * or wording show up here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/host/desktop/phone_profile.h"
#include "platform/host/desktop/tour_report.h"
#include "platform/log/log.h"
#include "tests/platform/host/desktop/played_trace.h"

namespace vornik::desktop {
namespace {

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A trace as the headless host writes it: device calls with time and frame, log lines, and one
// line that was cut off.
constexpr const char* kTrace =
    R"({"t":0.5,"frame":30,"event":"android","page":"Buttons","call":"createWaveform","timings":[0,5,0,5,0,5],"amplitudes":[200,200,60,60,255,255],"repeat":-1}
{"time":0.5,"frame":30,"call":"vibrate","effect":true}
{"time":0.5,"frame":30,"log":"warning","text":"VORNIK_LOG ||| Vibrate (): Effect with amplitudes called"}
{"time":1.0,"call":"createWaveform","timings":[0,5
{"t":1.2,"frame":72,"event":"scene","name":"Runner","index":1,"objects":40}
{"time":1.5,"frame":90,"call":"createWaveform","timings":[0,20,10,20],"repeat":-1}
{"time":2.0,"frame":120,"call":"createWaveform","timings":"soon"}
[1,2]
{"time":2.5,"frame":150,"call":"vibrate","milliseconds":200}
)";

TEST(TourReport, ReadsEveryVibrationAndNamesTheLinesItCannotUse) {
    std::istringstream trace(kTrace);
    const TraceReading reading = ReadTrace(trace);
    ASSERT_EQ(reading.vibrations.size(), 3u);
    // Lines that could not be used are counted as well, which keeps the numbers in the problem
    // messages equal to the lines of the trace.
    EXPECT_EQ(reading.lines, 9u);
    const TracedVibration& first = reading.vibrations[0];
    EXPECT_EQ(first.path, BridgePath::Amplitudes);
    EXPECT_EQ(first.where, "Buttons");
    EXPECT_EQ(first.frame, 30);
    EXPECT_EQ(first.line, 1u);
    // This line gives its time under "t" while others use "time"; time is optional, hence the
    // dereference.
    EXPECT_DOUBLE_EQ(*first.time, 0.5);
    EXPECT_EQ(reading.vibrations[1].path, BridgePath::OnOff);
    EXPECT_EQ(reading.vibrations[1].where, "Runner");
    EXPECT_EQ(reading.vibrations[2].path, BridgePath::LegacyBuzz);
    // A vibrate call with milliseconds has no waveform, so its length is kept in a field of its
    // own.
    EXPECT_EQ(reading.vibrations[2].legacyMilliseconds, 200);
    ASSERT_EQ(reading.problems.size(), 3u);
    EXPECT_EQ(reading.problems[0].rfind("line 4: not JSON", 0), 0u) << reading.problems[0];
    EXPECT_EQ(reading.problems[1].rfind("line 7: createWaveform", 0), 0u) << reading.problems[1];
    EXPECT_EQ(reading.problems[2], "line 8: not a JSON object");
}

// The index counts from 0 and the shown page number from 1, so index 1 becomes "page 2". The title
// is preferred, then the name, then the number alone. An index that is not a number drops the
// number and keeps the title, without making the line a problem.
TEST(TourReport, EachVibrationIsPlacedOnThePageLastShown) {
    // The showcase writes a page line when its pager turns; a line says as much as it knows.
    constexpr const char* kPages =
        R"({"t":0.0,"frame":1,"event":"scene","name":"showcase","index":0,"objects":90}
{"t":0.0,"frame":1,"event":"page","index":0,"name":"VibrationsPage","title":"Vibrations"}
{"t":0.5,"frame":30,"event":"android","call":"createWaveform","timings":[0,5],"amplitudes":[9,9],"repeat":-1}
{"t":1.0,"frame":60,"event":"page","index":1,"name":"SlidersPage"}
{"t":1.5,"frame":90,"event":"android","call":"createWaveform","timings":[0,5],"amplitudes":[9,9],"repeat":-1}
{"t":2.0,"frame":120,"event":"page","index":2}
{"t":2.5,"frame":150,"event":"android","call":"createWaveform","timings":[0,5],"amplitudes":[9,9],"repeat":-1}
{"t":3.0,"frame":180,"event":"page","index":"three","title":"Find"}
{"t":3.5,"frame":210,"event":"android","call":"createWaveform","timings":[0,5],"amplitudes":[9,9],"repeat":-1}
)";
    std::istringstream trace(kPages);
    const TraceReading reading = ReadTrace(trace);
    ASSERT_EQ(reading.vibrations.size(), 4u);
    EXPECT_EQ(reading.vibrations[0].where, "page 1: Vibrations");
    EXPECT_EQ(reading.vibrations[1].where, "page 2: SlidersPage");
    EXPECT_EQ(reading.vibrations[2].where, "page 3");
    EXPECT_EQ(reading.vibrations[3].where, "Find");
    EXPECT_TRUE(reading.problems.empty());
}

// Covers wrong types, fractions and numbers too big for their field. Some would look plausible if
// merely cut down to 32 bits: 4294967296 is 2^32 and 1099511627776 is 2^40, and both would turn
// into 0, while 18446744073709551615 would turn into -1. The reader has to reject them by range,
// and the message names the field and, for arrays, the element.
TEST(TourReport, AFieldOutsideItsKindOrRangeIsAProblemOfItsLineAndTheRestIsRead) {
    struct Case {
        const char* line;
        const char* problem;  // a part of the line's problem; empty when the line reads fine
    };
    // Each line follows a good one, which must be read whatever comes after it.
    const Case cases[] = {
        {R"({"event":7,"call":"createWaveform","timings":[0,5]})", ""},
        {R"({"event":["page"],"index":0,"title":"x"})", ""},
        {R"({"call":"createWaveform","timings":[0,5.5]})", "timings[1] is 5.5"},
        {R"({"call":"createWaveform","timings":[0,1e300]})", "timings[1] is 1e+300"},
        {R"({"call":"createWaveform","timings":[0,18446744073709551615]})", "timings[1]"},
        {R"({"call":"createWaveform","timings":[0,5],"amplitudes":[0,1099511627776]})",
         "amplitudes[1] is 1099511627776"},
        {R"({"call":"createWaveform","timings":[0,5],"repeat":1e300})", "repeat is 1e+300"},
        {R"({"call":"createWaveform","timings":[0,5],"repeat":4294967296})", "repeat"},
        {R"({"call":"createWaveform","amplitudes":[1,1]})", "timings is missing"},
        {R"({"call":"createWaveform","timings":{"0":5}})", "timings is not an array"},
        {R"({"call":"vibrate","milliseconds":-1e300})", "milliseconds is -1e+300"},
        {R"({"call":"vibrate","milliseconds":"long"})", "milliseconds is \"long\""},
    };
    const std::string good =
        R"({"t":0.5,"call":"createWaveform","timings":[0,5],"amplitudes":[9,9],"repeat":-1})";
    for (const Case& c : cases) {
        std::istringstream trace(good + "\n" + c.line + "\n" + good + "\n");
        TraceReading reading;
        // A JSON library may throw on a wrong type or a failed conversion; that must end up as a
        // problem of the line and not leave ReadTrace.
        ASSERT_NO_THROW(reading = ReadTrace(trace)) << c.line;
        const std::string problem(c.problem);
        if (problem.empty()) {
            EXPECT_TRUE(reading.problems.empty()) << c.line;
            // An empty problem means the odd field is tolerated. The number of vibrations is not
            // compared here, since such a line may itself be one.
            continue;
        }
        // Exactly the two good lines are left: the bad one must not add a half-read vibration.
        EXPECT_EQ(reading.vibrations.size(), 2u) << c.line;
        ASSERT_EQ(reading.problems.size(), 1u) << c.line;
        EXPECT_EQ(reading.problems[0].rfind("line 2: ", 0), 0u) << reading.problems[0];
        EXPECT_NE(reading.problems[0].find(problem), std::string::npos) << reading.problems[0];
    }
}

// The shown number is the index plus one, which would overflow for 9223372036854775807, be
// negative for -4 and wrap for 18446744073709551615. In these cases the title stands alone, and
// without a title or name the text falls back to "a page".
TEST(TourReport, APageIndexThatCannotBeAPageIsLeftOutOfItsName) {
    constexpr const char* kPages =
        R"({"event":"page","index":9223372036854775807,"title":"Last"}
{"call":"createWaveform","timings":[0,5]}
{"event":"page","index":-4,"title":"Before"}
{"call":"createWaveform","timings":[0,5]}
{"event":"page","index":18446744073709551615}
{"call":"createWaveform","timings":[0,5]}
)";
    std::istringstream trace(kPages);
    const TraceReading reading = ReadTrace(trace);
    ASSERT_EQ(reading.vibrations.size(), 3u);
    EXPECT_EQ(reading.vibrations[0].where, "Last");
    EXPECT_EQ(reading.vibrations[1].where, "Before");
    EXPECT_EQ(reading.vibrations[2].where, "a page");
}

TEST(TourReport, LesserPhonesAreWhatTheBridgeMakesOfTheRequest) {
    std::istringstream trace(kTrace);
    // The first vibration of kTrace has steps at 200, 60 and 255, which lie on both sides of the
    // on/off threshold.
    const TracedVibration vibration = ReadTrace(trace).vibrations.front();
    const std::vector<ComparedPhone> phones = ComparedPhones();
    ASSERT_EQ(phones.size(), 2u);
    // The same phones as the window's presets, under names that say the same API level.
    for (const ComparedPhone& phone : phones) {
        // PresetOf finds the window's preset from the profile alone, so a compared phone whose
        // profile drifts away from the presets gives null here.
        const PhoneProfile* preset = PresetOf(phone.profile);
        ASSERT_NE(preset, nullptr) << phone.name;
        const std::string api = "API " + std::to_string(phone.profile.apiLevel);
        EXPECT_NE(phone.name.find(api), std::string::npos) << phone.name;
        EXPECT_NE(preset->screen.name.find(api), std::string::npos) << preset->screen.name;
    }

    // No amplitude control: 200 and 255 are on, 60 is off.
    const PhonePlay plain = PlayOn(vibration, phones[0].profile);
    EXPECT_EQ(plain.path, BridgePath::OnOff);
    // The six timings hold three entries of 0 ms and three of 5 ms. The empty ones leave no step,
    // so three steps remain and the last ends at 3 × 5 = 15 ms.
    ASSERT_EQ(plain.steps.size(), 3u);
    EXPECT_EQ(plain.steps[0].amplitude, 255);
    EXPECT_EQ(plain.steps[1].amplitude, 0);
    EXPECT_EQ(plain.steps[2].amplitude, 255);
    EXPECT_NEAR(plain.steps[2].end, 0.015, 1e-9);

    // Below API 26: one 200 ms buzz, whatever was asked.
    const PhonePlay old = PlayOn(vibration, phones[1].profile);
    // The request lasts 15 ms in total, yet the old phone plays 200 ms, because this path ignores
    // both timings and amplitudes.
    EXPECT_EQ(old.path, BridgePath::LegacyBuzz);
    ASSERT_EQ(old.steps.size(), 1u);
    EXPECT_NEAR(old.steps[0].end, 0.2, 1e-9);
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

    // Three vibrations with three pictures each: one for the phone in the trace and one for each
    // of the two compared phones.
    EXPECT_EQ(Count(html, "<svg class=\"wave\""), 3u * 3u);
    EXPECT_NE(html.find("No amplitude control (API 30)"), std::string::npos);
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
    // The names come from a play line in the trace that belongs to the vibration. Without one they
    // stay empty, as the fifth vibration shows, and the vibration is still kept.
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
    // Five vibrations make three rows, because the run of three equal springs folds into one. The
    // row then gives the peaks as a range, 60 to 120, so folding does not hide that they differed.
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
    // The table by material counts vibrations and not rows, so the folded run still adds 3.
    EXPECT_NE(html.find("<tr><td>spring (haptics/spring.json)</td><td>3</td>"), std::string::npos);
}

// A missing renderer makes later players fail too. The two "Corrupted material" errors come from
// different players, but fold under the first error and are counted there as 2 more. The script
// error has another cause and keeps an item of its own, so four errors give two items.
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

}  // namespace
}  // namespace vornik::desktop
