#pragma once

// What the pattern format allows, as Core Haptics documents it: the event types, the event
// parameters and the dynamic (curve) parameters with their ranges. The checker judges files by
// these tables and the rendering clamps by them, so both read the format the same way.

#include <string_view>

namespace vornik::playback::ios {

// Core Haptics refuses a continuous event longer than this, in seconds.
inline constexpr double VALUE_MaxContinuousSeconds = 30.0;

struct PatternEventType {
    std::string_view name;
    bool haptic;      // felt (else heard)
    bool continuous;  // needs an EventDuration
};

// HapticTransient, HapticContinuous, AudioContinuous, AudioCustom; null for any other name.
const PatternEventType* FindEventType(std::string_view name);

struct PatternParameter {
    std::string_view name;
    double minimum;
    double maximum;
    bool haptic;  // applies to haptic events
    bool audio;   // applies to audio events
};

// The parameters an event carries in its EventParameters (HapticIntensity, AudioPan, ...); null
// for any other name.
const PatternParameter* FindEventParameter(std::string_view name);

// The parameters a Parameter entry or a ParameterCurve changes while the pattern plays
// (HapticIntensityControl, AudioPanControl, ...); null for any other name.
const PatternParameter* FindDynamicParameter(std::string_view name);

}  // namespace vornik::playback::ios
