#pragma once

#include <string>

namespace vornik::core_haptics {

// The bridge to the iOS haptic engine. This build has no such engine: every operation does
// nothing and SupportsCoreHaptics answers false, so callers can stay platform-neutral.
class CoreHapticsProxy {
  public:
    static void CreateEngine();
    static bool SupportsCoreHaptics();
    // intensity and sharpness 0..1.
    static void PlayTransientHaptics(float intensity, float sharpness);
    // duration in seconds.
    static void PlayContinuousHaptics(float intensity, float sharpness, float duration);
    // str: the pattern's JSON text.
    static void PlayHapticsFromJSON(const std::string& str);
    // pathFromStreamingAssets: relative to the folder of raw files.
    static void PlayHapticsFromFile(const std::string& pathFromStreamingAssets);
};

}  // namespace vornik::core_haptics
