/*
 * Checks how Android vibrations become calls of the browser's vibrate function, which knows only
 * on and off times. OnOffPattern does the conversion. In the fixture, Play and Cancel make the
 * Java calls on a simulated phone, BrowserVibrator passes on what that phone plays, and each
 * browser call is kept as a string. Repeats are replayed by Update, which must be called with the
 * current time.
 */
#include "platform/java/browser_vibrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/android_members.h"
#include "tests/platform/java/vibrator_lookup.h"

namespace vornik::java {
namespace {

namespace a = android;

struct PatternCase {
    const char* name;
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;  // 0 off, anything else on (-1: the default amplitude)
    size_t first;
    std::vector<uint32_t> pattern;
};

TEST(OnOffPattern, StartsOnAndJoinsStepsOfOneState) {
    // The pattern alternates on and off and begins with on, so a vibration that starts off gets a
    // leading 0. In the first case, steps of 0 ms vanish and their neighbours join: on 5 + 5, off
    // 5 + 5, on 5 gives 10, 10, 5.
    const PatternCase cases[] = {
        // The bridge's on/off form of four 5 ms steps above, two below and one above 125.
        {"bridge on/off",
         {0, 5, 0, 5, 5, 0, 5, 0, 0, 5},
         {0, -1, 0, -1, 0, -1, 0, -1, 0, -1},
         0,
         {10, 10, 5}},
        {"starts off", {20, 10, 30, 0}, {0, -1, 0, -1}, 0, {0, 20, 10, 30}},
        {"all off", {5, 0, 5, 0}, {0, -1, 0, -1}, 0, {0, 10}},
        {"one-shot", {200}, {-1}, 0, {200}},
        {"amplitudes", {5, 5, 5, 5}, {0, 100, 255, 0}, 0, {0, 5, 10, 5}},
        {"from the repeat index", {10, 20, 30, 40}, {0, -1, 0, -1}, 1, {20, 30, 40}},
        {"from an off step", {10, 20, 30, 40}, {0, -1, 0, -1}, 2, {0, 30, 40}},
        {"past the end", {10, 20}, {0, -1}, 2, {0}},
    };
    for (const PatternCase& c : cases) {
        Vibration vibration;
        vibration.timings = c.timings;
        vibration.amplitudes = c.amplitudes;
        EXPECT_EQ(OnOffPattern(vibration, c.first), c.pattern) << c.name;
    }
}

TEST(BrowserProfile, IsAWaveformPhoneWithoutAmplitudeControl) {
    const DeviceProfile with = BrowserProfile(true);
    EXPECT_GE(with.apiLevel, a::kVibrationEffectApi);
    EXPECT_FALSE(with.amplitudeControl);
    EXPECT_TRUE(with.vibratorPresent);
    EXPECT_FALSE(BrowserProfile(false).vibratorPresent);
}

// The device as the bridge drives it, on a clock the test moves, with every browser call kept.
class BrowserVibratorTest : public ::testing::Test {
  protected:
    // Declared before the device and the browser, as the device's clock reads now and the
    // browser's callbacks write to calls.
    double now = 0;
    SimulatedDevice device{BrowserProfile(true), [this] { return now; }};
    std::vector<std::string> calls;
    BrowserVibrator browser{device,
                            {[this](std::span<const uint32_t> pattern, double) {
                                 std::string text = "vibrate";
                                 for (const uint32_t ms : pattern) {
                                     text += " " + std::to_string(ms);
                                 }
                                 calls.push_back(text);
                             },
                             [this](double) { calls.push_back("vibrate 0 (cancel)"); }}};

    Ref Vibrator() { return testing::LookUpVibrator(device); }
    void Play(std::vector<int64_t> timings, int32_t repeat) {
        const Ref vibrator = Vibrator();
        const Ref effectClass = device.FindClass(a::kVibrationEffectClass);
        // The form without amplitudes alternates off and on, starting with off, so {0, 5} is 5 ms
        // on.
        const Ref effect =
            device.CallStaticObject(effectClass.Get(), a::kCreateWaveform,
                                    a::kCreateWaveformTimingsOnly, {std::move(timings), repeat});
        device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateEffect, {effect});
    }
    void Cancel() { device.CallVoid(Vibrator().Get(), a::kCancel, a::kNoArguments); }
};

TEST_F(BrowserVibratorTest, EachWaveformIsOneCallAndACancelIsVibrateZero) {
    Play({0, 5, 5, 0, 0, 5}, -1);
    // The argument must be 64 bits wide, as the Java method takes a long.
    device.CallVoid(Vibrator().Get(), a::kVibrate, a::kVibrateMilliseconds, {int64_t{200}});
    Cancel();
    browser.Update(10);  // nothing repeats
    EXPECT_EQ(calls,
              (std::vector<std::string>{"vibrate 5 5 5", "vibrate 200", "vibrate 0 (cancel)"}));
}

TEST_F(BrowserVibratorTest, WhatThePhoneDoesNotPlayIsNotForwarded) {
    Play({0, 5}, -1);
    // Android refuses an all-zero waveform and logs a 0 ms one-shot instead of playing it.
    EXPECT_THROW(Play({0, 0}, -1), JavaException);
    device.CallVoid(Vibrator().Get(), a::kVibrate, a::kVibrateMilliseconds, {int64_t{0}});
    // A question to the vibrator plays nothing and so reaches no browser call.
    device.CallBoolean(Vibrator().Get(), a::kHasVibrator, a::kBooleanResult);
    EXPECT_EQ(calls, std::vector<std::string>{"vibrate 5"});
}

TEST_F(BrowserVibratorTest, ARepeatIsReplayedFromItsIndexUntilCancelled) {
    now = 1;
    Play({10, 20, 30, 40}, 2);  // a pass of 100 ms, then 70 ms passes from index 2
    browser.Update(1.099);
    // The first pass runs from 1 s to 1.1 s, so nothing is due yet.
    EXPECT_EQ(calls.size(), 1u);
    browser.Update(1.1001);
    browser.Update(1.169);
    ASSERT_EQ(calls.size(), 2u);
    // Steps 2 and 3 are 30 ms off and 40 ms on; the leading 0 is the empty on time.
    EXPECT_EQ(calls[1], "vibrate 0 30 40");
    browser.Update(1.175);  // a late frame: the next pass waits for all of this one
    // The pass sent at 1.175 lasts until 1.245. Counting from the planned time instead would send
    // another one here and cut it short.
    browser.Update(1.242);
    EXPECT_EQ(calls.size(), 3u);
    browser.Update(1.2451);
    EXPECT_EQ(calls.size(), 4u);
    Cancel();
    browser.Update(5);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back(), "vibrate 0 (cancel)");

    // The step at index 1 lasts 0 ms; replaying it would be due again at once, in every update.
    Play({5, 0}, 1);  // a repeat of no length is played once
    browser.Update(6);
    browser.Update(7);
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(BrowserVibratorTest, ANewWaveformEndsTheReplaysOfTheLast) {
    Play({0, 50}, 0);
    Play({0, 5}, -1);
    // The first waveform's 50 ms are long over, but its repeat ended when the second one started.
    browser.Update(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"vibrate 50", "vibrate 5"}));
}

}  // namespace
}  // namespace vornik::java
