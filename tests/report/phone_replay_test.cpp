#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/vibration/phone.h"
#include "report/phone_replay.h"
#include "tests/report/played_trace.h"

namespace vornik::report {
namespace {

using testing::kTrace;
using vibration::BridgePath;

TEST(PhoneReplay, LesserPhonesAreWhatTheBridgeMakesOfTheRequest) {
    std::istringstream trace(kTrace);
    const TracedVibration vibration = ReadTrace(trace).vibrations.front();
    const std::vector<ComparedPhone> phones = ComparedPhones();
    ASSERT_EQ(phones.size(), 3u);
    // The same phones as the window's presets, under their names and with their motors.
    for (const ComparedPhone& phone : phones) {
        const vibration::Phone* preset = vibration::PresetOf(phone.profile);
        ASSERT_NE(preset, nullptr) << phone.name;
        const std::string api = "API " + std::to_string(phone.profile.apiLevel);
        EXPECT_NE(phone.name.find(api), std::string::npos) << phone.name;
        EXPECT_EQ(preset->name, phone.name);
        EXPECT_EQ(preset->motor, phone.motor) << phone.name;
    }
    EXPECT_EQ(phones[1].motor.kind, actuator::MotorKind::EccentricMass) << phones[1].name;

    // No amplitude control: 200 and 255 are on, 60 is off.
    const PhonePlay plain = PlayOn(vibration, phones[0].profile);
    EXPECT_EQ(plain.path, BridgePath::OnOff);
    ASSERT_EQ(plain.steps.size(), 3u);
    EXPECT_EQ(plain.steps[0].amplitude, 255);
    EXPECT_EQ(plain.steps[1].amplitude, 0);
    EXPECT_EQ(plain.steps[2].amplitude, 255);
    EXPECT_NEAR(plain.steps[2].end, 0.015, 1e-9);

    // Below API 26: one 200 ms buzz, whatever was asked.
    EXPECT_EQ(PlayOn(vibration, phones[1].profile).steps, plain.steps)
        << "the budget phone's vibrator is on/off too";
    const PhonePlay old = PlayOn(vibration, phones[2].profile);
    EXPECT_EQ(old.path, BridgePath::LegacyBuzz);
    ASSERT_EQ(old.steps.size(), 1u);
    EXPECT_NEAR(old.steps[0].end, 0.2, 1e-9);
}

}  // namespace
}  // namespace vornik::report
