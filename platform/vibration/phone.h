#pragma once

// The phones a designer checks a material on: what each one's vibrator can do (the simulated
// device's profile) and the motor that turns what it plays into what a hand feels. One list, so
// the preview window, each column of the tour's report and the haptics tool name the same phone
// for the same motor. docs/actuator-model.md says where each motor's numbers come from.

#include <string>
#include <string_view>
#include <vector>

#include "platform/actuator/actuator_profile.h"
#include "platform/java/device_profile.h"

namespace vornik::vibration {

struct Phone {
    std::string id;    // "flagship": what `--phone` takes
    std::string name;  // "Flagship, API 33": what the window, the report and the tool show
    java::DeviceProfile device;
    actuator::ActuatorProfile motor;
};

// The flagship first (the default), then a mid-range phone with a coin motor, a phone of API 26+
// whose vibrator has no amplitude control, a budget phone with an eccentric-mass motor, and an
// old phone below API 26. No two share an API level and amplitude control, so a device's
// vibrator names its phone.
const std::vector<Phone>& Phones();
const Phone& DefaultPhone();

// The phone whose id is `id` (or whose name is, ignoring case); null for none.
const Phone* FindPhone(std::string_view id);

// The preset whose vibrator `device` is (same API level and amplitude control, with a
// vibrator), or null for a phone edited into none of them.
const Phone* PresetOf(const java::DeviceProfile& device);
// What to call the phone: its preset's name, or its vibrator spelt out ("API 27, amplitude
// control, no vibrator").
std::string PhoneName(const java::DeviceProfile& device);
// Its preset's motor; the default phone's for a phone edited into none of them.
const actuator::ActuatorProfile& MotorOf(const java::DeviceProfile& device);

}  // namespace vornik::vibration
