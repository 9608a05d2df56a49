/*
 * Builds a fixed list of phone presets on first use and matches a device's profile back to them.
 * The first entry is the default. Lookup takes the first preset that agrees, and naming falls back
 * to spelling out the device's fields when none does.
 */
#include "platform/host/desktop/phone_profile.h"

namespace vornik::desktop {

const std::vector<PhoneProfile>& PhoneProfiles() {
    // Built once and never changed afterwards, so the references and pointers handed out from it
    // stay valid.
    static const std::vector<PhoneProfile> profiles = [] {
        std::vector<PhoneProfile> list;
        PhoneProfile flagship;
        flagship.screen = ui::DeviceScreen::NotchedPortrait();
        flagship.screen.name = "Flagship, API 33";
        const float width = static_cast<float>(flagship.screen.size.x);
        const float height = static_cast<float>(flagship.screen.size.y);
        // Centred by taking half its width of 220 off the middle. Its top edge lies at height -
        // 16, as y counts up from the bottom.
        flagship.notch = {width / 2 - 110, height - 80, 220, 64};
        flagship.cornerRadius = 100;
        flagship.device.apiLevel = 33;
        // Flagships' motors are quick; cheaper and older phones' rise more slowly.
        flagship.motor = {170, 170, 15};
        list.push_back(flagship);

        // Starting from a copy keeps the flagship's screen, notch and corner radius; only what is
        // set below differs.
        PhoneProfile plain = flagship;
        // API 30: the last level whose vibrator service takes long waveforms as they are.
        plain.screen.name = "No amplitude control, API 30";
        plain.device.apiLevel = 30;
        plain.device.amplitudeControl = false;
        plain.motor = {165, 165, 25};
        list.push_back(plain);

        PhoneProfile old;
        old.screen = ui::DeviceScreen::Portrait();
        old.screen.name = "Old phone, API 24";
        old.cornerRadius = 24;
        old.device.apiLevel = 24;
        old.device.amplitudeControl = false;
        old.motor = {160, 160, 30};
        list.push_back(old);
        return list;
    }();
    return profiles;
}

const PhoneProfile& DefaultPhoneProfile() {
    return PhoneProfiles().front();
}

const PhoneProfile* PresetOf(const java::DeviceProfile& device) {
    for (const PhoneProfile& preset : PhoneProfiles()) {
        // A device without a vibrator matches no preset, whatever its API level, so PhoneName
        // spells it out.
        if (preset.device.apiLevel == device.apiLevel &&
            preset.device.amplitudeControl == device.amplitudeControl && device.vibratorPresent) {
            return &preset;
        }
    }
    return nullptr;
}

std::string PhoneName(const java::DeviceProfile& device) {
    if (const PhoneProfile* preset = PresetOf(device)) {
        return preset->screen.name;
    }
    return "API " + std::to_string(device.apiLevel) +
           (device.amplitudeControl ? ", amplitude control" : ", no amplitude control") +
           (device.vibratorPresent ? "" : ", no vibrator");
}

}  // namespace vornik::desktop
