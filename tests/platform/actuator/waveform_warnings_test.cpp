/*
 * Turns lists of 5 ms levels into the timing and amplitude arrays that CheckWaveform takes, then
 * checks its warnings against a motor profile and an Android API level. The table compares the
 * warnings' kinds and the time of the first one. The second test fixes the exact texts, whose
 * percentages follow from the burst length and the motor's rise time.
 */
#include "platform/actuator/waveform_warnings.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornik::actuator {
namespace {

// Our players' waveforms: pairs of a 0 ms and a 5 ms entry at one amplitude.
struct Steps {
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
};

// Each level adds two entries to both arrays, which therefore stay equally long: n levels make 2n
// entries lasting 5n ms, so 49 levels are 98 entries and 245 ms.
Steps FromFiveMsSteps(const std::vector<std::int32_t>& levels) {
    Steps steps;
    for (const std::int32_t level : levels) {
        steps.timings.insert(steps.timings.end(), {0, 5});
        steps.amplitudes.insert(steps.amplitudes.end(), {level, level});
    }
    return steps;
}

std::vector<std::int32_t> Repeat(std::int32_t level, size_t count) {
    return std::vector<std::int32_t>(count, level);
}

std::vector<std::int32_t> Join(std::initializer_list<std::vector<std::int32_t>> parts) {
    std::vector<std::int32_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Case {
    const char* name;
    std::vector<std::int32_t> levels;  // 5 ms steps
    std::int32_t apiLevel;
    std::vector<WaveformWarningKind> expected;
    // Compared only when a warning came, so the cases that expect none leave it at 0.
    double firstAtMs = 0;
};

TEST(WaveformWarnings, Table) {
    using K = WaveformWarningKind;
    // A level's index times 5 is its start: six levels before a spike put it at 30 ms. A burst as
    // long as the rise time passes (4 levels, 20 ms), and so does a 5 ms change of 40, while
    // changes of 155 and 180 are reported.
    const std::vector<Case> cases = {
        {"a 10 ms tap is too short for a 20 ms motor",
         Join({Repeat(255, 2), Repeat(0, 4)}),
         33,
         {K::ShortBurst},
         0},
        {"a 20 ms tap is long enough", Join({Repeat(255, 4), Repeat(0, 4)}), 33, {}},
        {"a short burst after silence names its time",
         Join({Repeat(0, 6), Repeat(200, 1), Repeat(0, 6)}),
         33,
         {K::ShortBurst},
         30},
        {"a 5 ms spike on a held level is smoothed away",
         Join({Repeat(100, 6), Repeat(255, 1), Repeat(100, 6)}),
         33,
         {K::FineSteps},
         30},
        {"a 5 ms dip in a held level is smoothed away",
         Join({Repeat(220, 6), Repeat(40, 1), Repeat(220, 6)}),
         33,
         {K::FineSteps},
         30},
        {"a small wiggle is no detail",
         Join({Repeat(100, 6), Repeat(140, 1), Repeat(100, 6)}),
         33,
         {}},
        {"a held step up is no detail", Join({Repeat(100, 6), Repeat(255, 6)}), 33, {}},
        {"a long smooth ramp is fine on Android 12", Repeat(180, 60), 31, {}},
        {"the same ramp may glitch on Android 11", Repeat(180, 60), 30, {K::LongWaveformOld}},
        {"49 steps (98 entries) are below the count", Repeat(180, 49), 30, {}},
        {"50 steps of 250 ms are not", Repeat(180, 50), 30, {K::LongWaveformOld}},
        {"silence warns of nothing", Repeat(0, 10), 26, {}},
    };
    const ActuatorProfile profile{170, 170, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Steps steps = FromFiveMsSteps(c.levels);
        const auto warnings = CheckWaveform(profile, steps.timings, steps.amplitudes, c.apiLevel);
        std::vector<WaveformWarningKind> kinds;
        for (const auto& warning : warnings) {
            kinds.push_back(warning.kind);
            EXPECT_FALSE(warning.text.empty());
        }
        EXPECT_EQ(kinds, c.expected);
        // front() on an empty vector is undefined, and most cases here return no warnings.
        if (!warnings.empty()) {
            EXPECT_EQ(warnings.front().atMs, c.firstAtMs);
        }
    }
}

TEST(WaveformWarnings, TextsSayWhereAndWhy) {
    const ActuatorProfile profile{170, 170, 20};
    const Steps steps = FromFiveMsSteps(Join({Repeat(0, 2), Repeat(255, 2), Repeat(0, 2)}));
    const auto warnings = CheckWaveform(profile, steps.timings, steps.amplitudes, 33);
    ASSERT_EQ(warnings.size(), 1u);
    // What the model says a 10 ms burst reaches on a 20 ms motor: 1 - 9^(-1/2).
    EXPECT_EQ(warnings[0].text,
              "a 10 ms burst at 10 ms reaches only 67 % of the asked strength (the motor's rise "
              "time is 20 ms)");
    // The same formula with a 75 ms rise: 1 - 9^(-15/75) is about 0.356, hence 36 %. This motor
    // kind also changes the wording.
    const ActuatorProfile spinning{0, 0, 75, MotorKind::EccentricMass};
    const Steps tap = FromFiveMsSteps(Repeat(255, 3));
    EXPECT_EQ(
        CheckWaveform(spinning, tap.timings, tap.amplitudes, 33).at(0).text,
        "a 15 ms burst at 0 ms reaches only 36 % of the asked strength (the motor spins up in "
        "75 ms)");
    // 71 levels of 5 ms last 355 ms; the text counts these steps, not the 142 entries.
    const Steps ramp = FromFiveMsSteps(Repeat(180, 71));
    EXPECT_EQ(CheckWaveform(profile, ramp.timings, ramp.amplitudes, 30).at(0).text,
              "a waveform of 71 steps lasting 355 ms: long waveforms are reported to glitch or end "
              "early on some Android 11 phones (API 30 and below)");
}

}  // namespace
}  // namespace vornik::actuator
