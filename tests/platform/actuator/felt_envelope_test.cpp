#include "platform/actuator/felt_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vornik::actuator {
namespace {

// The first millisecond at which the envelope reaches `level`.
double Crossing(const FeltEnvelope& felt, float level) {
    for (size_t i = 0; i < felt.values.size(); ++i) {
        if (felt.values[i] >= level) {
            return static_cast<double>(i + 1) * FeltEnvelope::kSampleMs;
        }
    }
    return -1;
}

FeltEnvelope Step(const ActuatorProfile& profile, std::int64_t onMs, std::int32_t amplitude = 255) {
    const std::vector<std::int64_t> timings{onMs};
    const std::vector<std::int32_t> amplitudes{amplitude};
    return SimulateFeltEnvelope(profile, timings, amplitudes, 60.0f);
}

// Driven at resonance, the swing's envelope is 1 - exp(-zeta w0 t): no overshoot, a 10-90 % rise
// of the profile's rise time, and the same time constant on the way down.
TEST(FeltEnvelope, StepAtResonanceFollowsTheClosedForm) {
    for (const ActuatorProfile profile :
         {ActuatorProfile{150, 150, 10}, ActuatorProfile{170, 170, 20},
          ActuatorProfile{200, 200, 30}}) {
        SCOPED_TRACE(profile.resonanceHz);
        const FeltEnvelope felt = Step(profile, 300);
        const double rise = Crossing(felt, 0.9f) - Crossing(felt, 0.1f);
        EXPECT_NEAR(rise, profile.riseTimeMs, 1.5);
        EXPECT_NEAR(felt.values[289], 1.0, 0.02);
        EXPECT_LT(felt.peak, 1.02f);  // no overshoot at resonance

        const double sigma = DampingRatio(profile) * 2 * std::numbers::pi * profile.resonanceHz;
        for (const int ms : {5, 15, 40}) {
            EXPECT_NEAR(felt.values[ms - 1], 1 - std::exp(-sigma * ms / 1000.0), 0.03) << ms;
            // Ring-down after the drive stops at 300 ms.
            EXPECT_NEAR(felt.values[299 + ms], std::exp(-sigma * ms / 1000.0), 0.03) << ms;
        }
    }
}

// An eccentric mass has no spring: the envelope follows the drive with a first-order lag, rising
// 10-90 % in the profile's spin-up time, never overshooting, and running down with the same time
// constant; the resonance plays no part.
TEST(FeltEnvelope, AnEccentricMassSpinsUpAndDownWithoutRinging) {
    for (const float rise : {50.0f, 75.0f, 100.0f}) {
        SCOPED_TRACE(rise);
        const ActuatorProfile profile{0, 0, rise, MotorKind::EccentricMass};
        const FeltEnvelope felt = Step(profile, 600);
        EXPECT_NEAR(Crossing(felt, 0.9f) - Crossing(felt, 0.1f), rise, 1.5);
        EXPECT_LE(felt.peak, 1.0f);
        const double tau = rise / std::log(9.0);
        for (const int ms : {10, 30, 60}) {
            EXPECT_NEAR(felt.values[ms - 1], 1 - std::exp(-ms / tau), 0.01) << ms;
            EXPECT_NEAR(felt.values[599 + ms], std::exp(-ms / tau), 0.02) << ms;
        }
        ActuatorProfile elsewhere = profile;
        elsewhere.resonanceHz = elsewhere.driveHz = 200;
        EXPECT_EQ(Step(elsewhere, 600).values, felt.values);
    }
    // What a burst reaches is what the closed form the warnings quote says.
    const ActuatorProfile slow{0, 0, 75, MotorKind::EccentricMass};
    EXPECT_NEAR(Step(slow, 35).values[34], ReachedFraction(35, 75), 0.01);
}

// Off resonance the swing beats: the envelope overshoots its lower steady level by
// exp(-sigma pi / dw) at t = pi / dw.
TEST(FeltEnvelope, DetunedDriveOvershootsAsTheClosedFormSays) {
    const ActuatorProfile profile{170, 150, 20};
    const FeltEnvelope felt = Step(profile, 400);
    const double w0 = 2 * std::numbers::pi * 170, wd = 2 * std::numbers::pi * 150;
    const double zeta = DampingRatio(profile);
    const double r = wd / w0;
    const double steady =
        2 * zeta / std::sqrt((1 - r * r) * (1 - r * r) + (2 * zeta * r) * (2 * zeta * r));
    EXPECT_NEAR(felt.values[389], steady, 0.03 * steady);
    const double overshoot = std::exp(-zeta * w0 * std::numbers::pi / (w0 - wd));
    EXPECT_NEAR(felt.peak / steady, 1 + overshoot, 0.06);
    EXPECT_LT(felt.peak, 1.0f);  // still below what resonance would give
}

TEST(FeltEnvelope, HalfStrengthIsHalfTheSwingAndSilenceIsNothing) {
    const ActuatorProfile profile;
    EXPECT_NEAR(Step(profile, 200, 128).values[189], 128.0 / 255.0, 0.02);
    const FeltEnvelope silent = Step(profile, 50, 0);
    EXPECT_EQ(silent.peak, 0.0f);
    EXPECT_EQ(silent.values.size(), 110u);  // 50 ms and the 60 ms tail
}

TEST(FeltEnvelope, BadInputIsTakenSafely) {
    const ActuatorProfile profile;
    const std::vector<std::int64_t> timings{-5, 20, 10};
    const std::vector<std::int32_t> amplitudes{255, 999};  // one fewer: the last timing is ignored
    const FeltEnvelope felt = SimulateFeltEnvelope(profile, timings, amplitudes, NAN);
    EXPECT_EQ(felt.values.size(), 20u);
    EXPECT_GT(felt.peak, 0.5f);
    EXPECT_LE(felt.peak, 1.0f);
}

}  // namespace
}  // namespace vornik::actuator
