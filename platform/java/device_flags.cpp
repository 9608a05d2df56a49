/*
 * Recognises one device option per call and applies it to a DeviceProfile. The caller's index
 * moves by the number of words used, two for a flag with a value and one for a switch.
 */
#include "platform/java/device_flags.h"

#include <charconv>
#include <stdexcept>

namespace vornik::java {

bool ParseDeviceFlag(std::span<const std::string> args, size_t& index, DeviceProfile& profile) {
    const std::string& flag = args[index];
    if (flag == "--api") {
        if (index + 1 >= args.size()) {
            throw std::invalid_argument("--api needs an API level, e.g. --api 26");
        }
        const std::string& text = args[index + 1];
        int32_t level = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
        // The whole word must parse: for "26x" parsing stops at the x, so end falls short and it
        // is refused.
        if (error != std::errc() || end != text.data() + text.size() || level < 1 || level > 1000) {
            throw std::invalid_argument("--api: '" + text +
                                        "' is not an API level (a whole number from 1 to 1000)");
        }
        profile.apiLevel = level;
        index += 2;
        return true;
    }
    // The remaining flags each clear one bool, so a member pointer picks which.
    bool DeviceProfile::*toggle = nullptr;
    if (flag == "--no-amplitude-control") {
        toggle = &DeviceProfile::amplitudeControl;
    } else if (flag == "--no-vibrator") {
        toggle = &DeviceProfile::vibratorPresent;
    } else if (flag == "--no-activity") {
        toggle = &DeviceProfile::activityPresent;
    } else {
        return false;
    }
    profile.*toggle = false;
    ++index;
    return true;
}

}  // namespace vornik::java
