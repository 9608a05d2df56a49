/*
 * Checks the strength curve that FeltWaveform derives from timed amplitude steps and a motor, and
 * that it keeps the result while its input stays the same. The updates run on one object in order,
 * because the later checks compare against the state an earlier update left.
 */
#include "platform/vibration/felt_waveform.h"

#include <gtest/gtest.h>

namespace vornik::vibration {
namespace {

TEST(FeltWaveform, FollowsTheShownStepsAndAsksTheModelOncePerVibration) {
    FeltWaveform felt;
    const actuator::ActuatorProfile motor{170, 170, 20};
    // A 10 ms tap after 20 ms of silence, then a 100 ms hold.
    const std::vector<WaveformStep> steps{{0.02, 0.03, 255}, {0.05, 0.15, 200}};
    felt.Update(steps, motor, java::DeviceProfile{});
    EXPECT_EQ(felt.AmplitudeAt(0.01), 0) << "still before the first step";
    EXPECT_GT(felt.AmplitudeAt(0.03), 60);
    EXPECT_LT(felt.AmplitudeAt(0.03), 200) << "a 10 ms tap never reaches full swing";
    EXPECT_NEAR(felt.AmplitudeAt(0.14), 200, 8);
    EXPECT_EQ(felt.AmplitudeAt(-1), 0);
    EXPECT_EQ(felt.AmplitudeAt(10), 0) << "long after the ring-down";
    ASSERT_EQ(felt.Warnings().size(), 1u);
    EXPECT_EQ(felt.Warnings()[0].kind, actuator::WaveformWarningKind::ShortBurst);
    // The tap starts at 0.02 s and atMs is in milliseconds, hence 20.
    EXPECT_EQ(felt.Warnings()[0].atMs, 20);

    // An unchanged buffer address stands for "not simulated again", so a repeated Update must
    // leave the values vector alone.
    const float* before = felt.Envelope().values.data();
    felt.Update(steps, motor, java::DeviceProfile{});
    EXPECT_EQ(felt.Envelope().values.data(), before) << "the same vibration is not simulated again";
    felt.Update(steps, actuator::ActuatorProfile{170, 170, 5}, java::DeviceProfile{});
    EXPECT_TRUE(felt.Warnings().empty()) << "a quicker motor feels the tap";
    felt.Update({}, motor, java::DeviceProfile{});
    EXPECT_EQ(felt.AmplitudeAt(0.03), 0);
}

}  // namespace
}  // namespace vornik::vibration
