#pragma once

// The showcase's command line read into what a run needs. Flags that would do nothing in the mode
// chosen are refused rather than ignored; `kUsage` is the text --help prints.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/java/device_profile.h"
#include "playback/android/generic_android_haptic_abstraction.h"

namespace vornik::showcase {

inline constexpr const char* kShowcaseScene = "scenes/showcase.json";
inline constexpr const char* kShowcaseTour = "tours/showcase.tour";
inline constexpr const char* kTourFolder = "out/tour";
inline constexpr int kDefaultFrames = 180;  // three seconds at 60 frames per second

extern const std::string kUsage;

enum class Mode { Default, Tour, Headless, Window, Screenshot };

struct Options {
    Mode mode = Mode::Default;
    std::optional<std::string> screenshot;
    std::string scene = kShowcaseScene;
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::optional<std::string> dump;
    std::string out = kTourFolder;
    std::uint64_t seed = 0;
    std::optional<int> frames;
    std::optional<std::string> ahap;
    std::optional<std::string> material;  // a haptic material file played when the window opens
    java::DeviceProfile device;
    // How a phone without amplitude control plays: at the threshold (the default) or as pulses.
    Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction::onOffRendering
        onOff = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction::
            onOffRendering::Threshold;
};

// A command line that asks for nothing runnable; its text is the line the user sees.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args);

}  // namespace vornik::showcase
