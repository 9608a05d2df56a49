#include "platform/core_haptics/core_haptics_proxy.h"

#include <filesystem>

#include "platform/core_haptics/raw_files_folder.h"

namespace vornik::core_haptics {

void CoreHapticsProxy::CreateEngine() {}

bool CoreHapticsProxy::SupportsCoreHaptics() {
    return false;
}

void CoreHapticsProxy::PlayTransientHaptics(float /*intensity*/, float /*sharpness*/) {}

void CoreHapticsProxy::PlayContinuousHaptics(float /*intensity*/, float /*sharpness*/,
                                             float /*duration*/) {}

void CoreHapticsProxy::PlayHapticsFromJSON(const std::string& /*str*/) {}

void CoreHapticsProxy::PlayHapticsFromFile(const std::string& pathFromStreamingAssets) {
    // The device build hands this path to the engine; here the path is built and dropped, so
    // the call costs what it costs on the device up to the point where the engine takes over.
    const std::filesystem::path path = RawFilesFolder() / pathFromStreamingAssets;
    (void)path;
}

}  // namespace vornik::core_haptics
