/*
 * Feeds ReadTrace whole traces through string streams, one record per line, and checks the reading
 * it returns: the vibrations in order, the number of lines and the problem texts. A vibration's
 * `where` comes from the page line before it, so the order of lines in the test data matters. A
 * line that cannot be used must become a problem naming its line number, without an exception and
 * without losing the good lines around it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/trace_reading.h"
#include "tests/report/played_trace.h"

namespace vornik::report {
namespace {

using testing::kTrace;
using vibration::BridgePath;

// Where each vibration read was felt, in order.
std::vector<std::string> WheresIn(const TraceReading& reading) {
    std::vector<std::string> wheres;
    for (const TracedVibration& vibration : reading.vibrations) {
        wheres.push_back(vibration.where);
    }
    return wheres;
}

TEST(TraceReading, ReadsEveryVibrationAndNamesTheLinesItCannotUse) {
    std::istringstream trace(kTrace);
    const TraceReading reading = ReadTrace(trace);
    // Asserted rather than expected, because the indexing below would run past the end if fewer
    // were read.
    ASSERT_EQ(reading.vibrations.size(), 3u);
    // Lines that give nothing are counted too: three vibrations and three problems can account for
    // at most six of the nine.
    EXPECT_EQ(reading.lines, 9u);
    const TracedVibration& first = reading.vibrations[0];
    EXPECT_EQ(first.path, BridgePath::Amplitudes);
    EXPECT_EQ(first.where, "Buttons");
    EXPECT_EQ(first.frame, 30);
    EXPECT_EQ(first.line, 1u);
    EXPECT_DOUBLE_EQ(*first.time, 0.5);
    EXPECT_EQ(reading.vibrations[1].path, BridgePath::OnOff);
    EXPECT_EQ(reading.vibrations[1].where, "Runner");
    EXPECT_EQ(reading.vibrations[2].path, BridgePath::LegacyBuzz);
    EXPECT_EQ(reading.vibrations[2].legacyMilliseconds, 200);
    ASSERT_EQ(reading.problems.size(), 3u);
    // `rfind(text, 0) == 0` holds only when the message starts with `text`, so the line number and
    // the reason are pinned while the rest may vary.
    EXPECT_EQ(reading.problems[0].rfind("line 4: not JSON", 0), 0u) << reading.problems[0];
    EXPECT_EQ(reading.problems[1].rfind("line 7: createWaveform", 0), 0u) << reading.problems[1];
    EXPECT_EQ(reading.problems[2], "line 8: not a JSON object");
}

TEST(TraceReading, EachVibrationIsPlacedOnThePageLastShown) {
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
    // The number shown is the index plus one, so index 0 gives "page 1". A title wins over a name,
    // and a name stands in when there is no title. The index "three" is text, not a number, so
    // that page keeps its title alone.
    EXPECT_EQ(
        WheresIn(reading),
        (std::vector<std::string>{"page 1: Vibrations", "page 2: SlidersPage", "page 3", "Find"}));
    EXPECT_TRUE(reading.problems.empty());
}

// Some of the values would look ordinary once narrowed: 4294967296 is 2^32, whose low 32 bits are
// 0, a plausible `repeat`. The range therefore has to be checked before any narrowing.
TEST(TraceReading, AFieldOutsideItsKindOrRangeIsAProblemOfItsLineAndTheRestIsRead) {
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
        // `reading` is declared outside the macro because the checks below still need it. A throw
        // ends the whole test, so the cases after it do not run.
        ASSERT_NO_THROW(reading = ReadTrace(trace)) << c.line;
        const std::string problem(c.problem);
        if (problem.empty()) {
            EXPECT_TRUE(reading.problems.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(reading.vibrations.size(), 2u) << c.line;
        ASSERT_EQ(reading.problems.size(), 1u) << c.line;
        EXPECT_EQ(reading.problems[0].rfind("line 2: ", 0), 0u) << reading.problems[0];
        EXPECT_NE(reading.problems[0].find(problem), std::string::npos) << reading.problems[0];
    }
}

TEST(TraceReading, APageIndexThatCannotBeAPageIsLeftOutOfItsName) {
    constexpr const char* kPages =
        R"({"event":"page","index":9223372036854775807,"title":"Last"}
{"call":"createWaveform","timings":[0,5]}
{"event":"page","index":-4,"title":"Before"}
{"call":"createWaveform","timings":[0,5]}
{"event":"page","index":18446744073709551615}
{"call":"createWaveform","timings":[0,5]}
)";
    std::istringstream trace(kPages);
    // 9223372036854775807 is the largest signed 64-bit value, so adding one for the shown number
    // would overflow; -4 would show as page -3. Without a usable index the title stands alone, and
    // without a title either, the place is "a page".
    EXPECT_EQ(WheresIn(ReadTrace(trace)), (std::vector<std::string>{"Last", "Before", "a page"}));
}

}  // namespace
}  // namespace vornik::report
