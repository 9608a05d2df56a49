#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/vibration/phone.h"
#include "report/phone_replay.h"
#include "report/waveform_svg.h"
#include "tests/report/played_trace.h"

namespace vornik::report {
namespace {

using testing::kTrace;
using vibration::BridgePath;

TEST(PhoneReplay, LesserPhonesAreWhatTheBridgeMakesOfTheRequest) {
    std::istringstream trace(kTrace);
    const TracedVibration vibration = ReadTrace(trace).vibrations.front();
    const std::vector<ComparedPhone> phones = ComparedPhones();
    // The first on/off phone twice: at the threshold, then as pulses.
    ASSERT_EQ(phones.size(), 4u);
    EXPECT_TRUE(phones[1].pulses);
    EXPECT_EQ(phones[1].name, phones[0].name + ", pulse");
    EXPECT_EQ(phones[1].profile, phones[0].profile);
    EXPECT_EQ(phones[1].motor, phones[0].motor);
    EXPECT_FALSE(phones[0].pulses || phones[2].pulses || phones[3].pulses);
    // The same phones as the window's presets, under their names and with their motors.
    for (const ComparedPhone& phone : phones) {
        const vibration::Phone* preset = vibration::PresetOf(phone.profile);
        ASSERT_NE(preset, nullptr) << phone.name;
        const std::string api = "API " + std::to_string(phone.profile.apiLevel);
        EXPECT_NE(phone.name.find(api), std::string::npos) << phone.name;
        EXPECT_EQ(preset->name + (phone.pulses ? ", pulse" : ""), phone.name);
        EXPECT_EQ(preset->motor, phone.motor) << phone.name;
    }
    EXPECT_EQ(phones[2].motor.kind, actuator::MotorKind::EccentricMass) << phones[2].name;

    // No amplitude control: 200 and 255 are on, 60 is off.
    const PhonePlay plain = PlayOn(vibration, phones[0].profile);
    EXPECT_EQ(plain.path, BridgePath::OnOff);
    ASSERT_EQ(plain.steps.size(), 3u);
    EXPECT_EQ(plain.steps[0].amplitude, 255);
    EXPECT_EQ(plain.steps[1].amplitude, 0);
    EXPECT_EQ(plain.steps[2].amplitude, 255);
    EXPECT_NEAR(plain.steps[2].end, 0.015, 1e-9);

    // As pulses for the phone's motor: a soft hold, silent at the threshold, is felt.
    TracedVibration soft = vibration;
    soft.timings.clear();
    soft.amplitudes.emplace();
    for (int step = 0; step < 20; ++step) {
        soft.timings.insert(soft.timings.end(), {0, 5});
        soft.amplitudes->insert(soft.amplitudes->end(), {90, 90});
    }
    const PhonePlay silent = PlayOn(soft, phones[0].profile);
    const PhonePlay pulses = PlayOn(soft, phones[1].profile, true, phones[1].motor);
    EXPECT_EQ(silent.path, BridgePath::OnOff);
    EXPECT_EQ(pulses.path, BridgePath::OnOff);
    EXPECT_EQ(PeakAmplitude(silent.steps), 0);
    EXPECT_EQ(PeakAmplitude(pulses.steps), 255);
    EXPECT_NEAR(vibration::StepsDuration(pulses.steps), 0.1, 1e-9);

    EXPECT_EQ(PlayOn(vibration, phones[2].profile).steps, plain.steps)
        << "the budget phone's vibrator is on/off too";
    // Below API 26: one 200 ms buzz, whatever was asked.
    const PhonePlay old = PlayOn(vibration, phones[3].profile);
    EXPECT_EQ(old.path, BridgePath::LegacyBuzz);
    ASSERT_EQ(old.steps.size(), 1u);
    EXPECT_NEAR(old.steps[0].end, 0.2, 1e-9);
}

}  // namespace
}  // namespace vornik::report
