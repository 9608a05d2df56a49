#include "platform/vibration/phone.h"

namespace vornik::vibration {

const std::vector<Phone>& Phones() {
    static const std::vector<Phone> phones = [] {
        std::vector<Phone> list;
        Phone flagship;
        flagship.name = "Flagship, API 33";
        flagship.device.apiLevel = 33;
        // Flagships' motors are quick; cheaper and older phones' rise more slowly.
        flagship.motor = {170, 170, 15};
        list.push_back(flagship);

        Phone plain = flagship;
        // API 30: the last level whose vibrator service takes long waveforms as they are.
        plain.name = "No amplitude control, API 30";
        plain.device.apiLevel = 30;
        plain.device.amplitudeControl = false;
        plain.motor = {165, 165, 25};
        list.push_back(plain);

        Phone old;
        old.name = "Old phone, API 24";
        old.device.apiLevel = 24;
        old.device.amplitudeControl = false;
        old.motor = {160, 160, 30};
        list.push_back(old);
        return list;
    }();
    return phones;
}

const Phone& DefaultPhone() {
    return Phones().front();
}

const Phone* PresetOf(const java::DeviceProfile& device) {
    for (const Phone& phone : Phones()) {
        if (phone.device.apiLevel == device.apiLevel &&
            phone.device.amplitudeControl == device.amplitudeControl && device.vibratorPresent) {
            return &phone;
        }
    }
    return nullptr;
}

std::string PhoneName(const java::DeviceProfile& device) {
    if (const Phone* preset = PresetOf(device)) {
        return preset->name;
    }
    return "API " + std::to_string(device.apiLevel) +
           (device.amplitudeControl ? ", amplitude control" : ", no amplitude control") +
           (device.vibratorPresent ? "" : ", no vibrator");
}

}  // namespace vornik::vibration
