/*
 * Builds the window's phones once from the shared list, adding a screen, a notch and corners to
 * the vibrator and motor given there. Lookups go through the shared list and come back by index,
 * so both lists must keep the same order.
 */
#include "platform/host/desktop/phone_profile.h"

namespace vornik::desktop {

const std::vector<PhoneProfile>& PhoneProfiles() {
    static const std::vector<PhoneProfile> profiles = [] {
        std::vector<PhoneProfile> list;
        for (const vibration::Phone& phone : vibration::Phones()) {
            PhoneProfile profile;
            // A phone of today has a notch; one below API 26 has a plain screen with small
            // corners.
            if (phone.device.apiLevel >= 26) {
                profile.screen = ui::DeviceScreen::NotchedPortrait();
                const float width = static_cast<float>(profile.screen.size.x);
                const float height = static_cast<float>(profile.screen.size.y);
                // Centred and 16 pixels below the top edge: on a screen 1080 wide it spans x 430
                // to 650.
                profile.notch = {width / 2 - 110, height - 80, 220, 64};
                profile.cornerRadius = 100;
            } else {
                profile.screen = ui::DeviceScreen::Portrait();
                profile.cornerRadius = 24;
            }
            profile.screen.name = phone.name;
            profile.device = phone.device;
            profile.motor = phone.motor;
            list.push_back(profile);
        }
        return list;
    }();
    return profiles;
}

const PhoneProfile& DefaultPhoneProfile() {
    return PhoneProfiles().front();
}

const PhoneProfile* PresetOf(const java::DeviceProfile& device) {
    const vibration::Phone* phone = vibration::PresetOf(device);
    if (phone == nullptr) {
        return nullptr;
    }
    // The pointer's distance from the start of the shared list is the index here, which holds
    // because the loop above adds one profile per phone.
    return &PhoneProfiles()[static_cast<size_t>(phone - vibration::Phones().data())];
}

std::string PhoneName(const java::DeviceProfile& device) {
    return vibration::PhoneName(device);
}

}  // namespace vornik::desktop
