/*
 * Checks RenderAhap, which samples an AHAP pattern every 5 ms and gives one amplitude of 0..255
 * per step, along with problems and notes. Small hand-written patterns, put together by the three
 * helpers, show the rules one at a time; others show what is left unplayed or refused. The last
 * test feeds the output of BufferToAHAP back in, so the writer and the renderer have to agree on
 * times, curve ends and rounding.
 */
#include "playback/ios/render_ahap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/ios/ios_utilities.h"

namespace vornik::playback::ios {
namespace {

// Adds no commas: the caller puts them between entries.
std::string InPattern(const std::string& entries) {
    return R"({"Version": 1, "Pattern": [)" + entries + "]}";
}

// Without parameters the event plays at full intensity, 255, so a row can show another rule's
// effect on its own.
std::string Continuous(const std::string& time, const std::string& duration,
                       const std::string& parameters = "") {
    return R"({"Event": {"Time": )" + time +
           R"(, "EventType": "HapticContinuous", "EventDuration": )" + duration +
           R"(, "EventParameters": [)" + parameters + "]}}";
}

std::string Parameter(const std::string& id, const std::string& value) {
    return R"({"ParameterID": ")" + id + R"(", "ParameterValue": )" + value + "}";
}

TEST(RenderAhapTest, EachRuleGivesItsSteps) {
    struct Case {
        const char* name;
        std::string pattern;
        // One per 5 ms, taken at the step's start and rounded: 0.5 x 255 = 127.5 gives 128, 0.75
        // gives 191. The list starts at time 0, so the transient at 0.01 has two zeros in front.
        std::vector<std::int32_t> amplitudes;
    };
    // Some rows tell two readings apart. The last control replaces the earlier one (255, where the
    // product 0.2 x 1 would give 51), and overlapping events take the maximum (153, not the sum
    // 204). The release lies inside the event's duration: the level is still 255 at 0.01 and half
    // way down, 128, at 0.015.
    const Case cases[] = {
        {"a transient is a 10 ms pulse of its intensity",
         InPattern(R"({"Event": {"Time": 0.01, "EventType": "HapticTransient", )"
                   R"("EventParameters": [)" +
                   Parameter("HapticIntensity", "0.5") + "]}}"),
         {0, 0, 128, 128}},
        {"a continuous event at its intensity for its duration",
         InPattern(Continuous("0", "0.02")),
         {255, 255, 255, 255}},
        {"a dynamic parameter scales the intensity from its time on",
         InPattern(Continuous("0", "0.02") +
                   R"(, {"Parameter": {"ParameterID": "HapticIntensityControl", "Time": 0.01, )"
                   R"("ParameterValue": 0.5}})"),
         {255, 255, 128, 128}},
        {"a curve is straight lines between its points, the last one held",
         InPattern(Continuous("0", "0.03") +
                   R"(, {"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 0, )"
                   R"("ParameterCurveControlPoints": [{"Time": 0, "ParameterValue": 0}, )"
                   R"({"Time": 0.02, "ParameterValue": 1}]}})"),
         {0, 64, 128, 191, 255, 255}},
        {"the control that started last governs",
         InPattern(Continuous("0", "0.02") +
                   R"(, {"ParameterCurve": {"ParameterID": "HapticIntensityControl", "Time": 0, )"
                   R"("ParameterCurveControlPoints": [{"Time": 0, "ParameterValue": 0.2}]}})"
                   R"(, {"Parameter": {"ParameterID": "HapticIntensityControl", "Time": 0.01, )"
                   R"("ParameterValue": 1}})"),
         {51, 51, 255, 255}},
        {"attack rises from 0 over its seconds",
         InPattern(Continuous("0", "0.02", Parameter("AttackTime", "0.01"))),
         {0, 128, 255, 255}},
        {"release falls to 0 over the last seconds",
         InPattern(Continuous("0", "0.02", Parameter("ReleaseTime", "0.01"))),
         {255, 255, 255, 128}},
        {"decay falls to 0 after the attack when not sustained",
         InPattern(Continuous("0", "0.02",
                              Parameter("DecayTime", "0.01") + ", " + Parameter("Sustained", "0"))),
         {255, 128, 0, 0}},
        {"overlapping events: the strongest is felt",
         InPattern(Continuous("0", "0.02", Parameter("HapticIntensity", "0.2")) + ", " +
                   Continuous("0.005", "0.01", Parameter("HapticIntensity", "0.6"))),
         {51, 153, 153, 51}},
        {"values out of range are clamped as Core Haptics does",
         InPattern(Continuous("0", "0.01", Parameter("HapticIntensity", "3"))),
         {255, 255}},
    };
    for (const Case& c : cases) {
        const RenderedPattern rendered = RenderAhap(c.pattern);
        EXPECT_FALSE(HasErrors(rendered.problems)) << c.name;
        EXPECT_EQ(rendered.amplitudes, c.amplitudes) << c.name;
    }
}

TEST(RenderAhapTest, WhatAVibratorCannotPlayIsNamedAndErrorsPlayNothing) {
    const RenderedPattern audio = RenderAhap(InPattern(
        R"({"Event": {"Time": 0, "EventType": "AudioContinuous", "EventDuration": 1}},)"
        R"({"Parameter": {"ParameterID": "HapticSharpnessControl", "ParameterValue": 0.5}})"));
    // Neither entry counts as an event to play, so the result is empty and the reasons are in the
    // notes, in this order.
    EXPECT_TRUE(audio.amplitudes.empty());
    EXPECT_EQ(audio.notes,
              (std::vector<std::string>{
                  "1 audio event not played (a vibrator plays the haptic events only)",
                  "HapticSharpnessControl not rendered (1 entry): the vibrator plays an "
                  "amplitude only",
                  "no haptic event lasts any time: nothing to play"}));

    const RenderedPattern broken = RenderAhap(InPattern(Continuous("-1", "0.02")));
    EXPECT_TRUE(HasErrors(broken.problems));
    EXPECT_TRUE(broken.amplitudes.empty());

    // The transient's own 10 ms are counted in, hence 1000000.01 s. At 5 ms a step that would be
    // some 200 million amplitudes.
    const RenderedPattern endless =
        RenderAhap(InPattern(R"({"Event": {"Time": 1e6, "EventType": "HapticTransient"}})"));
    ASSERT_EQ(endless.problems.size(), 1U);
    EXPECT_EQ(ToString(endless.problems[0]),
              "/Pattern: error: the pattern lasts 1000000.01 s; at most 600 s are rendered");
    EXPECT_TRUE(endless.amplitudes.empty());
}

TEST(RenderAhapTest, TheWritersPatternRendersBackToItsSamples) {
    // Amplitudes as a player holds them, past the 16 points of a curve and over 8.5 s, where
    // curve times pick up float noise in their seven digits.
    std::vector<float> samples;
    std::vector<std::int32_t> amplitudes;
    for (int i = 0; i < 2000; ++i) {
        // 37 is odd, so the first 256 values run through every level once, in jumps of +37 or
        // -219.
        amplitudes.push_back((i * 37) % 256);
        samples.push_back(static_cast<float>(amplitudes.back()) / 255.0F);
    }
    const float duration = static_cast<float>(samples.size()) * 0.005F;
    const RenderedPattern rendered =
        RenderAhap(*iOSUtilities::BufferToAHAP(samples, 0.5F, duration, 0.005F));
    EXPECT_TRUE(rendered.problems.empty());
    // Seven digits miss a level by about 0.0001 at most. A time off by 1e-6 s moves the level on
    // the steepest line by 219 x 1e-6 / 0.005 = 0.04, still well under the half that rounding
    // forgives.
    EXPECT_EQ(rendered.amplitudes, amplitudes);

    // Each sample is two entries, 0 ms and 5 ms, with the same amplitude, so 2000 samples make
    // 4000. Entries 2 and 3 both belong to sample 1, level 37.
    EXPECT_EQ(rendered.Timings().size(), 4000U);
    EXPECT_EQ(rendered.Timings()[0], 0);
    EXPECT_EQ(rendered.Timings()[1], 5);
    EXPECT_EQ(rendered.Waveform()[2], amplitudes[1]);
    EXPECT_EQ(rendered.Waveform()[3], amplitudes[1]);
}

}  // namespace
}  // namespace vornik::playback::ios
