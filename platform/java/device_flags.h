#pragma once

// The command-line flags that describe a simulated phone, shared by the haptics tool's
// subcommands and the headless host, so every tool takes the same device options.

#include <span>
#include <string>
#include <string_view>

#include "platform/java/device_profile.h"

namespace vornik::java {

inline constexpr std::string_view kDeviceFlagsUsage =
    "device:\n"
    "  --api N                 Android API level (default 33); below 26 only a 200 ms buzz\n"
    "  --no-amplitude-control  the vibrator has no amplitude control\n"
    "  --no-vibrator           the phone has no vibrator\n"
    "  --no-activity           no activity is running\n";

// If args[index] is a device flag, applies it to profile, moves index past it (and its value)
// and returns true; returns false, leaving index alone, for any other word. Throws
// std::invalid_argument naming the flag when its value is missing or not a number in range.
bool ParseDeviceFlag(std::span<const std::string> args, size_t& index, DeviceProfile& profile);

}  // namespace vornik::java
