/*
 * Checks the AHAP text that BufferToAHAP makes from a buffer of intensity samples, and the ToJson
 * text of single events and curves. Short buffers are compared character by character with text
 * put together from the kHead, EventText and CurveText pieces, so a changed space or key order
 * fails too. Long ones are parsed back and walked entry by entry with a running sample counter,
 * which shows up samples that are lost, repeated or moved. Bad input is either repaired with a
 * warning or refused with an exception.
 */
#include "playback/ios/ios_utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/log/log.h"
#include "playback/ios/event.h"
#include "playback/ios/parameter_curve.h"

namespace vornik::playback::ios {
namespace {

// Ends inside the open Pattern list, so each expected text has to add its entries, joined by a
// bare comma, and then the closing "]}".
const std::string kHead = R"({"Version": 1,"Metadata": {"Project": "","Created": ""},"Pattern": [)";

// Takes the numbers as text, so the expected string does not pass through the formatting under
// test. Time is fixed at 0, which fits only the first event of a pattern.
std::string EventText(const std::string& duration, const std::string& sharpness) {
    return R"({"Event": {"Time": 0,"EventType": "HapticContinuous","EventDuration": )" + duration +
           R"(,"EventParameters": [{"ParameterID": "HapticIntensity","ParameterValue": 1}, )"
           R"({"ParameterID": "HapticSharpness","ParameterValue": )" +
           sharpness + "}]}}";
}

// The points of one curve, times and values given as the text they must be written as.
std::string CurveText(const std::string& time,
                      const std::vector<std::pair<std::string, std::string>>& points) {
    std::string text = R"({"ParameterCurve": {"ParameterID": "HapticIntensityControl","Time": )" +
                       time + R"(,"ParameterCurveControlPoints": [)";
    for (size_t i = 0; i < points.size(); ++i) {
        text += (i > 0 ? ", " : "");
        text +=
            R"({"Time": )" + points[i].first + R"(,"ParameterValue": )" + points[i].second + "}";
    }
    return text + "]}}";
}

// Sixteenths are exact in binary, so their text is known; the times are the 5 ms steps.
const char* const kStepTimes[] = {"0",    "0.005", "0.01", "0.015", "0.02", "0.025",
                                  "0.03", "0.035", "0.04", "0.045", "0.05", "0.055",
                                  "0.06", "0.065", "0.07", "0.075"};
// One entry more than kStepTimes: the seventeenth, "1", is the value of the sample that no longer
// fits the first curve.
const char* const kSixteenths[] = {"0",     "0.0625", "0.125", "0.1875", "0.25",  "0.3125",
                                   "0.375", "0.4375", "0.5",   "0.5625", "0.625", "0.6875",
                                   "0.75",  "0.8125", "0.875", "0.9375", "1"};

// Sample i is i / 16, so counts up to 17 stay within 0..1 and clear of the writer's clamping.
std::vector<float> Sixteenths(int count) {
    std::vector<float> samples;
    for (int i = 0; i < count; ++i) {
        samples.push_back(static_cast<float>(i) / 16.0F);
    }
    return samples;
}

// The duration is three steps, 0.015, while the last point lies at 0.01: a point marks the start
// of its step.
TEST(BufferToAHAPTest, ThreeSamplesMakeOneEventAndOneCurve) {
    const std::vector<float> buffer{0.5F, 1.0F, 0.25F};
    EXPECT_EQ(iOSUtilities::BufferToAHAP(buffer, 0.5F, 0.015F, 0.005F),
              R"({"Version": 1,"Metadata": {"Project": "","Created": ""},"Pattern": [)"
              R"({"Event": {"Time": 0,"EventType": "HapticContinuous","EventDuration": 0.015,)"
              R"("EventParameters": [{"ParameterID": "HapticIntensity","ParameterValue": 1}, )"
              R"({"ParameterID": "HapticSharpness","ParameterValue": 0.5}]}},)"
              R"({"ParameterCurve": {"ParameterID": "HapticIntensityControl","Time": 0,)"
              R"("ParameterCurveControlPoints": [{"Time": 0,"ParameterValue": 0.5}, )"
              R"({"Time": 0.005,"ParameterValue": 1}, {"Time": 0.01,"ParameterValue": 0.25}]}}]})");
}

// Point times count from the start of their own curve, not of the pattern. Sample 16 therefore
// appears at Time 0 in a curve whose own Time is 16 x 0.005 = 0.08.
TEST(BufferToAHAPTest, CurvesHoldAtMostSixteenPoints) {
    std::vector<std::pair<std::string, std::string>> sixteen;
    for (int i = 0; i < 16; ++i) {
        sixteen.emplace_back(kStepTimes[i], kSixteenths[i]);
    }
    EXPECT_EQ(iOSUtilities::BufferToAHAP(Sixteenths(16), 0.3F, 0.08F, 0.005F),
              kHead + EventText("0.08", "0.3") + "," + CurveText("0", sixteen) + "]}");
    // The seventeenth sample opens a second curve at 16 steps, as its first point.
    EXPECT_EQ(iOSUtilities::BufferToAHAP(Sixteenths(17), 0.3F, 0.085F, 0.005F),
              kHead + EventText("0.085", "0.3") + "," + CurveText("0", sixteen) + "," +
                  CurveText("0.08", {{"0", "1"}}) + "]}");
}

// The event's duration comes from the argument and not from the number of samples, so an empty
// buffer still gives a full 1 s event, with no curve after it.
TEST(BufferToAHAPTest, EmptyBufferGivesTheEventAloneAndNoBufferGivesNothing) {
    EXPECT_EQ(iOSUtilities::BufferToAHAP(std::vector<float>{}, 0.5F, 1.0F, 0.005F),
              kHead + EventText("1", "0.5") + "]}");
    EXPECT_EQ(iOSUtilities::BufferToAHAP(std::nullopt, 0.5F, 1.0F, 0.005F), std::nullopt);
}

// Numbers under 0.0001 take the exponent form wherever they occur: sharpness, duration, sample and
// point time. The second point's time is 1 x 0.00001, written 1E-05.
TEST(BufferToAHAPTest, ExponentFormsInTheText) {
    const std::vector<float> buffer{5e-05F, 1.0F};
    EXPECT_EQ(iOSUtilities::BufferToAHAP(buffer, 0.00002F, 0.00002F, 0.00001F),
              kHead + EventText("2E-05", "2E-05") + "," +
                  CurveText("0", {{"0", "5E-05"}, {"1E-05", "1"}}) + "]}");
}

// Infinity counts as not finite and becomes 0; it is not clamped to 1 as 1.5 is. So the five
// samples come out as 0, 1, 0, 0, 0.25, with two counted under each sample warning.
TEST(BufferToAHAPTest, ValuesCoreHapticsWouldRepairAreRepairedWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> buffer{-0.5F, 1.5F, nan, inf, 0.25F};
    const log::Capture log;
    EXPECT_EQ(
        iOSUtilities::BufferToAHAP(buffer, 1.5F, 0.025F, 0.005F),
        kHead + EventText("0.025", "1") + "," +
            CurveText(
                "0",
                {{"0", "0"}, {"0.005", "1"}, {"0.01", "0"}, {"0.015", "0"}, {"0.02", "0.25"}}) +
            "]}");
    EXPECT_EQ(
        log.Texts(log::Level::Warning),
        (std::vector<std::string>{"BufferToAHAP: sharpness outside 0..1 clamped to it",
                                  "BufferToAHAP: 2 samples outside 0..1 clamped to it",
                                  "BufferToAHAP: 2 samples not a finite number written as 0"}));

    // Each row spoils one argument. A sharpness of 1.5 is merely clamped above, but NaN has no
    // nearest value in the range and throws. The first row names the tuple type, which the bare
    // braces after it rely on.
    for (const auto& [sharpness, duration, timestep] : {std::tuple{0.5F, 1.0F, 0.0F},
                                                        {0.5F, 1.0F, -0.005F},
                                                        {0.5F, 1.0F, nan},
                                                        {0.5F, -1.0F, 0.005F},
                                                        {0.5F, inf, 0.005F},
                                                        {nan, 1.0F, 0.005F}}) {
        EXPECT_THROW(iOSUtilities::BufferToAHAP(buffer, sharpness, duration, timestep),
                     std::invalid_argument)
            << sharpness << " " << duration << " " << timestep;
    }
}

// Past 30 s the pattern is consecutive events of at most 30 s, each followed by the curves of
// its own samples; the curves keep their times from the pattern's start.
TEST(BufferToAHAPTest, LongBuffersBecomeConsecutiveEventsOfAtMostThirtySeconds) {
    const float timestep = 0.005F;
    const std::size_t perEvent = 6000;  // 30 s of steps
    // Two full spans and 20 samples over, 12020 in all, which last 60.1 s.
    std::vector<float> buffer(perEvent * 2 + 20);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Neighbouring samples differ, and neither 16 nor 6000 is a multiple of 7, so losing or
        // repeating a whole curve or span would put wrong values at the positions that follow.
        buffer[i] = static_cast<float>(i % 7) / 7.0F;
    }
    const float duration = static_cast<float>(buffer.size()) * timestep;
    const auto json =
        nlohmann::json::parse(*iOSUtilities::BufferToAHAP(buffer, 0.5F, duration, timestep));
    std::vector<double> eventTimes;
    std::vector<double> eventDurations;
    std::vector<std::size_t> samplesPerEvent;
    std::size_t sample = 0;
    for (const auto& entry : json["Pattern"]) {
        if (entry.contains("Event")) {
            eventTimes.push_back(entry["Event"]["Time"].get<double>());
            eventDurations.push_back(entry["Event"]["EventDuration"].get<double>());
            samplesPerEvent.push_back(0);
            continue;
        }
        const auto& curve = entry["ParameterCurve"];
        // The counter runs on across events, so the first curve of the second event must be at
        // 6000 x 0.005 = 30 s and not at 0. The tolerance leaves room for float products and
        // seven-digit text.
        EXPECT_NEAR(curve["Time"].get<double>(), static_cast<double>(sample) * 0.005, 1e-4);
        for (const auto& point : curve["ParameterCurveControlPoints"]) {
            EXPECT_NEAR(point["ParameterValue"].get<double>(), buffer[sample], 1e-6);
            ++sample;
            // Relies on an event coming before its curves: back() needs the entry that the event
            // pushed.
            ++samplesPerEvent.back();
        }
    }
    EXPECT_EQ(sample, buffer.size());
    ASSERT_EQ(eventTimes.size(), 3U);
    EXPECT_EQ(samplesPerEvent, (std::vector<std::size_t>{perEvent, perEvent, 20}));
    for (std::size_t e = 0; e < 3; ++e) {
        EXPECT_NEAR(eventTimes[e], 30.0 * static_cast<double>(e), 1e-4);
        EXPECT_LE(eventDurations[e], 30.0);
    }
    EXPECT_NEAR(eventDurations[2], 0.1, 1e-4);
    EXPECT_NEAR(eventTimes[2] + eventDurations[2], duration, 1e-4);

    // Exactly two spans: no sliver of an event for the float noise of 60 s.
    const auto two = nlohmann::json::parse(
        *iOSUtilities::BufferToAHAP(std::vector<float>(perEvent * 2, 1.0F), 0.5F, 60.0F, timestep));
    std::size_t events = 0;
    for (const auto& entry : two["Pattern"]) {
        events += entry.contains("Event") ? 1 : 0;
    }
    EXPECT_EQ(events, 2U);
}

// A long buffer parsed back: every sample is where it belongs, at its time, to seven digits.
TEST(BufferToAHAPTest, ParsesBackToTheSamplesAndTimes) {
    std::vector<float> buffer;
    for (int i = 0; i < 75; ++i) {
        buffer.push_back(std::fmod(static_cast<float>(i) * 0.137F, 1.0F));
    }
    const float timestep = 0.005F;
    const auto text = iOSUtilities::BufferToAHAP(buffer, 0.7F, 0.375F, timestep);
    ASSERT_TRUE(text);
    const auto json = nlohmann::json::parse(*text);

    EXPECT_EQ(json["Version"], 1);
    const auto& pattern = json["Pattern"];
    ASSERT_EQ(pattern.size(), 1U + 5U);  // the event and ceil(75 / 16) curves
    const auto& event = pattern[0]["Event"];
    EXPECT_EQ(event["EventType"], "HapticContinuous");
    EXPECT_FLOAT_EQ(event["EventDuration"].get<float>(), 0.375F);
    EXPECT_FLOAT_EQ(event["EventParameters"][1]["ParameterValue"].get<float>(), 0.7F);

    size_t sample = 0;
    for (size_t c = 1; c < pattern.size(); ++c) {
        const auto& curve = pattern[c]["ParameterCurve"];
        EXPECT_FLOAT_EQ(curve["Time"].get<float>(), static_cast<float>(sample) * timestep);
        const auto& points = curve["ParameterCurveControlPoints"];
        // Entry 5 is the last curve: four full ones take 64 samples and leave 11.
        ASSERT_EQ(points.size(), c < 5 ? 16U : 75U - 64U);
        for (size_t i = 0; i < points.size(); ++i, ++sample) {
            EXPECT_NEAR(points[i]["Time"].get<double>(), static_cast<double>(i) * 0.005, 1e-9);
            // Rounding to seven significant digits moves a value by at most 5e-7 of itself, so the
            // tolerance scales with the sample. For the first sample, 0, it is 0 and the parsed
            // value must match exactly.
            EXPECT_NEAR(points[i]["ParameterValue"].get<double>(), buffer[sample],
                        5e-7 * std::fabs(buffer[sample]));
        }
    }
    EXPECT_EQ(sample, buffer.size());
}

TEST(PatternRecordTest, WriteTheirKindsByName) {
    Event event;
    event.eventType = EventType::HapticTransient;
    event.Time = 0.25F;
    // A list that is present but empty is written as []; one that was never set makes ToJson
    // throw, as the next test shows.
    event.eventParameters = std::vector<EventParameter>{};
    EXPECT_EQ(event.ToJson(),
              R"({"Event": {"Time": 0.25,"EventType": "HapticTransient","EventDuration": 0,)"
              R"("EventParameters": []}})");

    ParameterCurve curve;
    curve.parameterID = ParameterID::HapticSharpness;
    curve.parameterCurveControlPoints = std::vector<ParameterCurveControlPoint>{{0.5F, 0.75F}};
    EXPECT_EQ(curve.ToJson(),
              R"({"ParameterCurve": {"ParameterID": "HapticSharpness","Time": 0,)"
              R"("ParameterCurveControlPoints": [{"Time": 0.5,"ParameterValue": 0.75}]}})");
}

TEST(PatternRecordTest, RecordsWithoutTheirListsAreNotWritten) {
    EXPECT_THROW(Event().ToJson(), std::logic_error);
    EXPECT_THROW(ParameterCurve().ToJson(), std::logic_error);
}

}  // namespace
}  // namespace vornik::playback::ios
