#pragma once

// The bridge's behaviour over device profiles as one table, run once on the simulated device and
// once through JNI against Java classes shaped like Android's, so both paths are held to the same
// expectations. Calls are written as DeviceCallText writes them (the Java fakes log the same
// form); static field reads are left out because the Java side cannot see them.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/java/device_profile.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::bridge_test {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

struct Step {
    enum class Kind { Vibrate, Cancel, HasVibrator, HasAmplitudeControl };
    Step(Kind kind, std::optional<std::vector<int64_t>> pattern = std::nullopt,
         std::optional<std::vector<int32_t>> amplitudes = std::nullopt, int32_t repeat = -1,
         bool cancel = false)
        : kind(kind),
          pattern(std::move(pattern)),
          amplitudes(std::move(amplitudes)),
          repeat(repeat),
          cancel(cancel) {}

    Kind kind;
    std::optional<std::vector<int64_t>> pattern;
    std::optional<std::vector<int32_t>> amplitudes;
    int32_t repeat = -1;
    bool cancel = false;
};

struct BridgeCase {
    BridgeCase(std::string name, java::DeviceProfile profile, Bridge::logLevel logLevel,
               std::vector<Step> steps, std::vector<std::string> calls,
               std::vector<std::string> log, std::vector<bool> answers = {},
               std::optional<std::vector<int32_t>> amplitudesAfter = std::nullopt)
        : name(std::move(name)),
          profile(profile),
          logLevel(logLevel),
          steps(std::move(steps)),
          calls(std::move(calls)),
          log(std::move(log)),
          answers(std::move(answers)),
          amplitudesAfter(std::move(amplitudesAfter)) {}

    std::string name;
    java::DeviceProfile profile;
    Bridge::logLevel logLevel = Bridge::logLevel::Warning;
    std::vector<Step> steps;
    std::vector<std::string> calls;  // the device's method calls, in order
    std::vector<std::string> log;    // LogEntryText of each line, in order
    std::vector<bool> answers;       // what the HasVibrator / HasAmplitudeControl steps returned
    // The amplitude array of the last Vibrate step that had one, after the call, when the case
    // checks it.
    std::optional<std::vector<int32_t>> amplitudesAfter;
};

const std::vector<BridgeCase>& BridgeCases();

struct Outcome {
    std::vector<std::string> log;
    std::vector<bool> answers;
    std::optional<std::vector<int32_t>> amplitudesAfter;
};

// Runs the steps on the installed Java runtime with the case's log level, capturing the log.
Outcome RunSteps(const BridgeCase& c);

// Gives gtest's parameterised suites readable case names, and failures a readable parameter.
std::string CaseName(const BridgeCase& c);
inline void PrintTo(const BridgeCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace vornik::bridge_test
