#include "platform/host/desktop/phone_profile.h"

#include <gtest/gtest.h>

#include "platform/vibration/phone.h"

namespace vornik::desktop {
namespace {

// The window's presets are the shared phones with a screen added: the same name, vibrator and
// motor, so the monitor feels what the report and the haptics tool feel for that phone.
TEST(PhoneProfiles, AreTheSharedPhonesWithAScreen) {
    const auto& phones = vibration::Phones();
    ASSERT_EQ(PhoneProfiles().size(), phones.size());
    for (size_t i = 0; i < phones.size(); ++i) {
        const PhoneProfile& preset = PhoneProfiles()[i];
        SCOPED_TRACE(phones[i].name);
        EXPECT_EQ(preset.screen.name, phones[i].name);
        EXPECT_EQ(preset.device.apiLevel, phones[i].device.apiLevel);
        EXPECT_EQ(preset.device.amplitudeControl, phones[i].device.amplitudeControl);
        EXPECT_EQ(preset.motor, phones[i].motor);
        EXPECT_EQ(PresetOf(preset.device), &preset);
        EXPECT_EQ(preset.notch.width > 0, phones[i].device.apiLevel >= 26);
    }
    EXPECT_EQ(DefaultPhoneProfile().screen.name, vibration::DefaultPhone().name);
}

}  // namespace
}  // namespace vornik::desktop
