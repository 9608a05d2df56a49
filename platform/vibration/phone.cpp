/*
 * Holds a fixed table of phone presets and looks them up in two ways. FindPhone goes by text,
 * PresetOf by what a device's vibrator can do; PhoneName and MotorOf build on PresetOf and add a
 * fallback for a device that matches no preset. What the lookups return points into the table, so
 * nothing is copied except the name.
 */
#include "platform/vibration/phone.h"

#include <algorithm>
#include <cctype>

namespace vornik::vibration {

const std::vector<Phone>& Phones() {
    using actuator::MotorKind;
    // Built once, on the first call, and never changed after, so pointers and references into the
    // list stay valid for later callers. The order matters: DefaultPhone takes the first entry and
    // the searches return the first match.
    static const std::vector<Phone> phones = [] {
        std::vector<Phone> list;
        const auto add = [&list](std::string id, std::string name, int apiLevel,
                                 bool amplitudeControl, actuator::ActuatorProfile motor) {
            Phone phone;
            phone.id = std::move(id);
            phone.name = std::move(name);
            phone.device.apiLevel = apiLevel;
            phone.device.amplitudeControl = amplitudeControl;
            phone.motor = motor;
            list.push_back(std::move(phone));
        };
        // Flagships' bar motors are quick; cheaper and older phones' rise more slowly.
        add("flagship", "Flagship, API 33", 33, true, {170, 170, 15, MotorKind::LinearResonant});
        // A coin motor resonates higher and, with less mass and a higher Q, builds up slower.
        add("coin", "Mid-range, coin motor, API 31", 31, true,
            {220, 220, 30, MotorKind::LinearResonant});
        // API 30: the last level whose vibrator service takes long waveforms as they are.
        add("plain", "No amplitude control, API 30", 30, false,
            {165, 165, 25, MotorKind::LinearResonant});
        // An eccentric mass has no resonance and spins up in 50-100 ms.
        add("budget", "Budget, eccentric motor, API 29", 29, false,
            {0, 0, 75, MotorKind::EccentricMass});
        add("old", "Old phone, API 24", 24, false, {160, 160, 30, MotorKind::LinearResonant});
        return list;
    }();
    return phones;
}

const Phone& DefaultPhone() {
    return Phones().front();
}

const Phone* FindPhone(std::string_view id) {
    const auto same = [](std::string_view a, std::string_view b) {
        // The four-iterator form also compares lengths, so a mere prefix such as "flag" does not
        // match "flagship". The casts are needed because tolower is undefined for a negative char.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const Phone& phone : Phones()) {
        if (same(phone.id, id) || same(phone.name, id)) {
            return &phone;
        }
    }
    return nullptr;
}

const Phone* PresetOf(const java::DeviceProfile& device) {
    for (const Phone& phone : Phones()) {
        // A device without a vibrator matches nothing, whatever its API level. The level must be
        // equal, not merely close: API 32 with amplitude control falls between "coin" (31) and
        // "flagship" (33) and gets null.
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

const actuator::ActuatorProfile& MotorOf(const java::DeviceProfile& device) {
    const Phone* preset = PresetOf(device);
    // Both branches are existing Phone objects, so the returned reference is to a motor in the
    // static list, not in a temporary.
    return (preset != nullptr ? *preset : DefaultPhone()).motor;
}

}  // namespace vornik::vibration
