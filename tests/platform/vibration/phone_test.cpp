/*
 * Checks that the phone list can be searched in both directions: from an id or name to a phone,
 * and from a device profile back to its phone and motor. It also covers profiles that match no
 * entry, which get a generated name and the default motor, and the ranges the listed motors must
 * stay in.
 */
#include "platform/vibration/phone.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vornik::vibration {
namespace {

TEST(Phones, EachVibratorNamesOnePhoneAndEachPhoneIsFoundByItsIdOrName) {
    // API level and amplitude control together form the key, so two entries may share one of them
    // but not both.
    std::set<std::pair<int, bool>> vibrators;
    std::set<std::string> ids;
    for (const Phone& phone : Phones()) {
        SCOPED_TRACE(phone.name);
        EXPECT_TRUE(vibrators.insert({phone.device.apiLevel, phone.device.amplitudeControl}).second)
            << "two phones with one vibrator: the window could not tell them apart";
        EXPECT_TRUE(ids.insert(phone.id).second);
        // Addresses are compared, so the lookups must return the list's own elements and not
        // copies.
        EXPECT_EQ(PresetOf(phone.device), &phone);
        EXPECT_EQ(PhoneName(phone.device), phone.name);
        EXPECT_EQ(&MotorOf(phone.device), &phone.motor);
        EXPECT_EQ(FindPhone(phone.id), &phone);
        EXPECT_EQ(FindPhone(phone.name), &phone);
        EXPECT_NE(phone.name.find("API " + std::to_string(phone.device.apiLevel)),
                  std::string::npos);
    }
    EXPECT_EQ(&DefaultPhone(), &Phones().front());
    EXPECT_EQ(DefaultPhone().id, "flagship");
    // The id is matched without regard to case.
    EXPECT_EQ(FindPhone("FLAGSHIP"), &DefaultPhone());
    EXPECT_EQ(FindPhone("pixel"), nullptr);

    // Works on a copy, so changing a field does not touch the shared list.
    java::DeviceProfile edited = DefaultPhone().device;
    edited.apiLevel = 27;
    EXPECT_EQ(PresetOf(edited), nullptr);
    EXPECT_EQ(PhoneName(edited), "API 27, amplitude control");
    EXPECT_EQ(MotorOf(edited), DefaultPhone().motor) << "a made-up phone feels like the default";
    java::DeviceProfile mute = DefaultPhone().device;
    mute.vibratorPresent = false;
    EXPECT_EQ(PresetOf(mute), nullptr);
    EXPECT_EQ(PhoneName(mute), "API 33, amplitude control, no vibrator");
}

// The motors the list promises: a quick flagship, a coin motor near 200-235 Hz, an eccentric
// mass spinning up in 50-100 ms for the budget phone.
TEST(Phones, CarryTheMotorsOfTheirKind) {
    // ASSERT stops the test here on a null result, before the next line dereferences it.
    ASSERT_NE(FindPhone("coin"), nullptr);
    const actuator::ActuatorProfile& coin = FindPhone("coin")->motor;
    EXPECT_EQ(coin.kind, actuator::MotorKind::LinearResonant);
    EXPECT_GE(coin.resonanceHz, 200);
    EXPECT_LE(coin.resonanceHz, 235);
    ASSERT_NE(FindPhone("budget"), nullptr);
    const Phone& budget = *FindPhone("budget");
    EXPECT_EQ(budget.motor.kind, actuator::MotorKind::EccentricMass);
    EXPECT_GE(budget.motor.riseTimeMs, 50);
    EXPECT_LE(budget.motor.riseTimeMs, 100);
    EXPECT_FALSE(budget.device.amplitudeControl);
    EXPECT_LT(DefaultPhone().motor.riseTimeMs, coin.riseTimeMs);
}

}  // namespace
}  // namespace vornik::vibration
