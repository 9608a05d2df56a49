#pragma once

// The phone the preview pretends to be: its screen as the UI toolkit knows it (size in pixels,
// the safe area that the notch and the gesture bar leave), the notch and rounded corners the
// window draws, and what its vibrator can do (the simulated device's profile, which the monitor
// edits while the program runs), and its vibration motor. The vibrator and the motor are those
// of the shared list of phones (platform/vibration/phone.h); the window adds only the screen.

#include <string>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/java/device_profile.h"
#include "platform/ui/device_screen.h"
#include "platform/ui/rect.h"
#include "platform/vibration/phone.h"

namespace vornik::desktop {

struct PhoneProfile {
    ui::DeviceScreen screen;  // its name is the phone's
    ui::Rect notch;           // screen pixels, bottom-left origin; empty for none
    float cornerRadius = 0;   // of the screen's rounded corners, pixels
    java::DeviceProfile device;
    actuator::ActuatorProfile motor;  // what a hand feels of what the phone plays
};

// One per phone of vibration::Phones(), in its order: a phone of API 26+ has a notch.
const std::vector<PhoneProfile>& PhoneProfiles();
const PhoneProfile& DefaultPhoneProfile();

// The preset whose vibrator `device` is (same API level and amplitude control, with a
// vibrator), or null for a phone edited into none of them.
const PhoneProfile* PresetOf(const java::DeviceProfile& device);
// What to call the phone: its preset's name, or its vibrator spelt out ("API 27, amplitude
// control, no vibrator").
std::string PhoneName(const java::DeviceProfile& device);

}  // namespace vornik::desktop
