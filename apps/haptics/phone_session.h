#pragma once

// What the commands that drive the vibration bridge share: their common flags (the phone's
// profile, the bridge's log level, --json) and the session that prints, in order, every call the
// simulated phone receives and every log line, with a bridge that starts and ends fresh as in a
// new process.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/actuator/actuator_profile.h"
#include "platform/actuator/waveform_warnings.h"
#include "platform/java/device_flags.h"
#include "platform/java/simulated_device.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "platform/vibration/phone.h"
#include "platform/vibration/phone_warnings.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/android/log_level_name.h"
#include "playback/android/on_off_rendering_name.h"

namespace vornik::tools {

struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The value after the flag at `index`; moves `index` past both.
inline const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& index) {
    if (index + 1 >= args.size()) {
        throw UsageError(args[index] + " needs a value");
    }
    index += 2;
    return args[index - 1];
}

// The whole number after the flag at `index` (--index N); moves `index` past both.
inline std::int32_t IndexValue(const std::vector<std::string>& args, std::size_t& index) {
    const std::string& flag = args[index];
    const std::string& text = ValueOf(args, index);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(flag + ": '" + text + "' is not a whole number");
    }
    return value;
}

inline constexpr std::string_view kOnOffUsage =
    "  --on-off RULE       on a phone without amplitude control: threshold (default), each\n"
    "                      step on above 125; or pulse, on/off pulses felt as the amplitudes\n"
    "                      on the phone's motor (docs/actuator-model.md)\n";

inline constexpr std::string_view kPhoneFlagUsage =
    "phone:\n"
    "  --phone NAME            one of haptics phones (default flagship): its vibrator and motor;\n"
    "                          the device and motor flags change them wherever they stand\n";

// The phone named by --phone anywhere in args (the last one given), or the default phone: the
// start that the device and motor flags then change, whatever their order.
inline const vibration::Phone& ChosenPhone(const std::vector<std::string>& args) {
    const vibration::Phone* chosen = &vibration::DefaultPhone();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--phone") {
            continue;
        }
        if (i + 1 >= args.size()) {
            throw UsageError("--phone needs a value");
        }
        chosen = vibration::FindPhone(args[i + 1]);
        if (chosen == nullptr) {
            std::string known;
            for (const vibration::Phone& phone : vibration::Phones()) {
                known += (known.empty() ? "" : ", ") + phone.id;
            }
            throw UsageError("--phone: '" + args[i + 1] + "' is none of " + known);
        }
        ++i;
    }
    return *chosen;
}

// Moves past --phone and its value (ChosenPhone read them); false for any other word.
inline bool SkipPhoneFlag(const std::vector<std::string>& args, std::size_t& index) {
    if (args[index] != "--phone") {
        return false;
    }
    index += 2;
    return true;
}

struct PhoneOptions {
    using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

    java::DeviceProfile profile = vibration::DefaultPhone().device;
    // The phone's motor: what the warnings judge and what pulses are rendered for.
    actuator::ActuatorProfile motor = vibration::DefaultPhone().motor;
    Bridge::logLevel level = Bridge::logLevel::Warning;
    bool json = false;
    Bridge::onOffRendering onOff = Bridge::onOffRendering::Threshold;
};

// The chosen phone's vibrator and motor (see ChosenPhone), before the flags change them.
inline void StartPhoneOptions(const std::vector<std::string>& args, PhoneOptions& options) {
    const vibration::Phone& phone = ChosenPhone(args);
    options.profile = phone.device;
    options.motor = phone.motor;
}

// Reads args[index] when it is --phone, a device flag, --log-level, --on-off or --json, moving
// `index` past it; false, with `index` unchanged, for any other word. Throws UsageError for a bad
// value.
inline bool ParsePhoneFlag(const std::vector<std::string>& args, std::size_t& index,
                           PhoneOptions& options) {
    if (SkipPhoneFlag(args, index) || java::ParseDeviceFlag(args, index, options.profile)) {
        return true;
    }
    const std::string& flag = args[index];
    if (flag == "--json") {
        options.json = true;
        ++index;
        return true;
    }
    if (flag == "--on-off") {
        const std::string& text = ValueOf(args, index);
        const auto parsed =
            Vornik::HapticProviders::GenericAndroidDevice::ParseOnOffRendering(text);
        if (!parsed) {
            throw UsageError("--on-off: '" + text + "' is not one of threshold, pulse");
        }
        options.onOff = *parsed;
        return true;
    }
    if (flag != "--log-level") {
        return false;
    }
    const std::string& text = ValueOf(args, index);
    const auto parsed = Vornik::HapticProviders::GenericAndroidDevice::ParseLogLevel(text);
    if (!parsed) {
        throw UsageError("--log-level: '" + text + "' is not one of disabled, info, warning");
    }
    options.level = *parsed;
    return true;
}

// The phone's warnings for a waveform as the player made it (platform/vibration/phone_warnings.h).
// Pulses are felt as the amplitudes they render, so a phone that plays them is judged as one with
// amplitude control.
inline std::vector<actuator::WaveformWarning> PhoneWarnings(
    const PhoneOptions& options, std::span<const std::int64_t> timings,
    std::span<const std::int32_t> amplitudes) {
    java::DeviceProfile judged = options.profile;
    if (options.onOff == PhoneOptions::Bridge::onOffRendering::Pulse) {
        judged.amplitudeControl = true;
    }
    return vibration::WarningsOnPhone(judged, options.motor, timings, amplitudes);
}

// Prints them after the phone's calls: "warning: ..." lines, or {"warning":...} with --json.
inline void PrintWarnings(const PhoneOptions& options,
                          const std::vector<actuator::WaveformWarning>& warnings,
                          std::ostream& out) {
    for (const auto& warning : warnings) {
        if (options.json) {
            out << nlohmann::ordered_json{{"warning", warning.text}}.dump() << "\n";
        } else {
            out << "warning: " << warning.text << "\n";
        }
    }
}

// For the life of the session the bridge runs on a simulated phone whose clock stands at 0, and
// its calls and the log go to `out`.
class PhoneSession {
  public:
    PhoneSession(const PhoneOptions& options, std::ostream& out)
        : _device(options.profile, [] { return 0.0; }),
          _sink([this, &out, json = options.json](const log::Entry& entry) {
              out << (json ? java::LogEntryJson(entry).dump() : java::LogEntryText(entry)) << "\n";
              ++_linesPrinted;
          }),
          _scopedLogger(_logger),
          _installed(&_device) {
        _logger.AddSink(&_sink);
        _device.AddListener([this, &out, json = options.json](const java::DeviceCall& call) {
            out << (json ? java::DeviceCallJson(call).dump() : java::DeviceCallText(call)) << "\n";
            ++_linesPrinted;
        });
        PhoneOptions::Bridge::Disconnect();  // a clean bridge bound to this device
        PhoneOptions::Bridge::LogLevel = options.level;
        PhoneOptions::Bridge::OnOffRendering = options.onOff;
        PhoneOptions::Bridge::PulseMotor = options.motor;
    }
    ~PhoneSession() {
        PhoneOptions::Bridge::Disconnect();
        // The settings back to the defaults, for whatever runs next in this process.
        PhoneOptions::Bridge::LogLevel = PhoneOptions::Bridge::logLevel::Warning;
        PhoneOptions::Bridge::OnOffRendering = PhoneOptions::Bridge::onOffRendering::Threshold;
        PhoneOptions::Bridge::PulseMotor = {};
    }

    PhoneSession(const PhoneSession&) = delete;
    PhoneSession& operator=(const PhoneSession&) = delete;

    java::SimulatedDevice& device() { return _device; }
    // Phone calls and log lines printed so far.
    std::size_t linesPrinted() const { return _linesPrinted; }

  private:
    java::SimulatedDevice _device;
    log::CallbackSink _sink;
    log::Logger _logger;
    const log::ScopedLogger _scopedLogger;
    const java::ScopedJavaRuntime _installed;
    std::size_t _linesPrinted = 0;
};

}  // namespace vornik::tools
