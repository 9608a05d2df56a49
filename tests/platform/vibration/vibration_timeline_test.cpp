/*
 * Drives the bridge against a simulated device and checks what listeners to its calls record: the
 * path taken, the latest calls and the last vibration. The calls travel from Bridge through the
 * installed Java runtime to the device, which reports each one to its listener. Time comes from a
 * local variable that the device reads through a lambda, so the tests set exact moments instead of
 * waiting. The bridge is static, which is why the parameterised fixture disconnects it around each
 * case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "platform/vibration/vibration_timeline.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::vibration {
namespace {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// A material-like waveform: two 5 ms steps, loud then soft, as the players send it.
const std::vector<int64_t> kTimings{0, 5, 0, 5};
// One amplitude per timing, so both entries of a step carry the same level.
const std::vector<int32_t> kAmplitudes{200, 200, 60, 60};

// One phone profile with the path the bridge should choose for it. The played list is left empty
// for the legacy buzz, which the test checks by length instead.
struct PathCase {
    int apiLevel;
    bool amplitudeControl;
    BridgePath path;
    std::vector<int> played;  // amplitude of each 5 ms the vibrator plays
};

class VibrationTimelineTest : public ::testing::TestWithParam<PathCase> {
  protected:
    // Bridge keeps its connection in static state. Disconnecting before and after keeps one case
    // from using the device of another, which lives only as long as its test body.
    VibrationTimelineTest() { Bridge::Disconnect(); }
    ~VibrationTimelineTest() override { Bridge::Disconnect(); }
    log::Capture capture;
};

TEST_P(VibrationTimelineTest, ShowsThePathAndWhatThePhonePlays) {
    const PathCase& c = GetParam();
    java::DeviceProfile profile;
    profile.apiLevel = c.apiLevel;
    profile.amplitudeControl = c.amplitudeControl;
    double now = 2.0;
    java::SimulatedDevice device(profile, [&] { return now; });
    VibrationTimeline timeline;
    device.AddListener([&](const java::DeviceCall& call) { timeline.Add(call); });
    // Declared after device, so it is destroyed first and the runtime is uninstalled while the
    // device still exists.
    const java::ScopedJavaRuntime installed(&device);

    // The bridge takes a writable span and may clamp in place, so the shared constant is copied.
    std::vector<int32_t> amplitudes = kAmplitudes;
    Bridge::Vibrate(kTimings, amplitudes, -1, false);

    EXPECT_EQ(timeline.LastPath(), c.path);
    EXPECT_EQ(timeline.VibrationCount(), 1u);
    EXPECT_DOUBLE_EQ(timeline.LastPathTime(), 2.0);
    ASSERT_FALSE(timeline.Calls().empty());
    EXPECT_DOUBLE_EQ(timeline.Calls().front().time, 2.0);

    std::vector<int> played;
    for (const WaveformStep& step : PlayedSteps(device)) {
        // Samples each step every 5 ms. The small margin keeps rounding in the repeated addition
        // from yielding one sample too many at the end of a step.
        for (double t = step.start; t < step.end - 1e-9; t += 0.005) {
            played.push_back(step.amplitude);
        }
    }
    if (c.path == BridgePath::LegacyBuzz) {
        EXPECT_EQ(played.size(), 40u);  // 200 ms
        EXPECT_EQ(played.front(), 255);
    } else {
        EXPECT_EQ(played, c.played);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phones, VibrationTimelineTest,
    ::testing::Values(PathCase{33, true, BridgePath::Amplitudes, {200, 60}},
                      // Without amplitude control the loud step is on, the soft one off.
                      PathCase{30, false, BridgePath::OnOff, {255, 0}},
                      PathCase{24, false, BridgePath::LegacyBuzz, {}}));

TEST(VibrationTimeline, KeepsTheLatestCallsAndNothingBeforeAVibration) {
    java::SimulatedDevice device({}, [] { return 0.0; });
    VibrationTimeline timeline;
    EXPECT_EQ(timeline.LastPath(), BridgePath::None);
    EXPECT_TRUE(PlayedSteps(device).empty());
    java::DeviceCall query;
    query.member = "hasVibrator";
    // The JNI signature of a method that takes nothing and returns a boolean.
    query.descriptor = "()Z";
    // Ten calls more than are kept: those at times 0 to 9 drop out and the oldest one left has
    // time 10.
    for (size_t i = 0; i < VibrationTimeline::kKeptCalls + 10; ++i) {
        query.time = static_cast<double>(i);
        timeline.Add(query);
    }
    EXPECT_EQ(timeline.Calls().size(), VibrationTimeline::kKeptCalls);
    EXPECT_DOUBLE_EQ(timeline.Calls().front().time, 10.0);
    EXPECT_EQ(timeline.LastPath(), BridgePath::None);
}

// What the monitor plots: the last vibration, kept after a cancel that the device forgets it
// for, marked at the cancel's time; a cancel after it played out marks nothing.
TEST(LastVibration, IsKeptPastACancelAndMarkedWithItsTime) {
    double now = 1.0;
    java::SimulatedDevice device({}, [&] { return now; });
    LastVibration last;
    // The device's state is handed over with each call, so the vibration is on record before a
    // cancel makes Playing() empty.
    device.AddListener([&](const java::DeviceCall& call) { last.Note(call, device.Playing()); });
    const java::ScopedJavaRuntime installed(&device);
    EXPECT_FALSE(last.Vibration());

    std::vector<int32_t> amplitudes = {200, 200, 60, 60};
    Bridge::Vibrate(std::vector<int64_t>{0, 20, 0, 20}, amplitudes, -1, false);
    // 15 ms into a 40 ms vibration, so the cancel interrupts it.
    now = 1.015;
    Bridge::Cancel();
    ASSERT_FALSE(device.Playing()) << "the device forgets a cancelled vibration";
    ASSERT_TRUE(last.Vibration());
    EXPECT_EQ(last.Vibration()->timings, (std::vector<int64_t>{0, 20, 0, 20}));
    ASSERT_TRUE(last.CancelledAfter());
    EXPECT_NEAR(*last.CancelledAfter(), 0.015, 1e-9);
    // The cancel is kept as a separate mark and does not shorten the steps, so both 20 ms steps
    // are still there.
    EXPECT_EQ(PlayedSteps(*last.Vibration(), device.Profile()).size(), 2u);

    now = 2.0;
    // The vibration lasts 5 ms from 2.0 s, so it is long over when the cancel arrives at 3.0 s.
    Bridge::Vibrate(std::vector<int64_t>{0, 5}, amplitudes = {255, 255}, -1, false);
    EXPECT_FALSE(last.CancelledAfter()) << "a new vibration starts unmarked";
    now = 3.0;
    Bridge::Cancel();
    EXPECT_FALSE(last.CancelledAfter()) << "it had played out before the cancel";
    EXPECT_EQ(last.Vibration()->timings, (std::vector<int64_t>{0, 5}));
}

}  // namespace
}  // namespace vornik::vibration
