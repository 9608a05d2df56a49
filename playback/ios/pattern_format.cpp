/*
 * Holds the three tables of the format and looks names up in them. Each public function searches
 * one table, so a name counts only in its own role: AudioPan is found as an event parameter but
 * gives null as a dynamic one. The pointers returned lead into constants that live as long as the
 * program, so callers may keep them.
 */
#include "playback/ios/pattern_format.h"

#include <algorithm>
#include <array>

namespace vornik::playback::ios {
namespace {

constexpr std::array kEventTypes = {
    PatternEventType{"HapticTransient", true, false},
    PatternEventType{"HapticContinuous", true, true},
    PatternEventType{"AudioContinuous", false, true},
    PatternEventType{"AudioCustom", false, false},
};

// The numbers are the lowest and highest value, the flags haptic and then audio. The envelope
// rows, AttackTime to Sustained, carry both flags.
constexpr std::array kEventParameters = {
    PatternParameter{"HapticIntensity", 0, 1, true, false},
    PatternParameter{"HapticSharpness", 0, 1, true, false},
    PatternParameter{"AttackTime", 0, 1, true, true},
    PatternParameter{"DecayTime", 0, 1, true, true},
    PatternParameter{"ReleaseTime", 0, 1, true, true},
    PatternParameter{"Sustained", 0, 1, true, true},
    PatternParameter{"AudioVolume", 0, 1, false, true},
    PatternParameter{"AudioPitch", -1, 1, false, true},
    PatternParameter{"AudioPan", -1, 1, false, true},
    PatternParameter{"AudioBrightness", 0, 1, false, true},
};

// Only the intensity and volume controls run over 0..1; the others go from -1 to 1.
constexpr std::array kDynamicParameters = {
    PatternParameter{"HapticIntensityControl", 0, 1, true, false},
    PatternParameter{"HapticSharpnessControl", -1, 1, true, false},
    PatternParameter{"HapticAttackTimeControl", -1, 1, true, false},
    PatternParameter{"HapticDecayTimeControl", -1, 1, true, false},
    PatternParameter{"HapticReleaseTimeControl", -1, 1, true, false},
    PatternParameter{"AudioVolumeControl", 0, 1, false, true},
    PatternParameter{"AudioPanControl", -1, 1, false, true},
    PatternParameter{"AudioBrightnessControl", -1, 1, false, true},
    PatternParameter{"AudioPitchControl", -1, 1, false, true},
    PatternParameter{"AudioAttackTimeControl", -1, 1, false, true},
    PatternParameter{"AudioDecayTimeControl", -1, 1, false, true},
    PatternParameter{"AudioReleaseTimeControl", -1, 1, false, true},
};

// Compares names exactly, case included, row by row. The result points into the table, so pass one
// that outlives it.
template <class Table>
const typename Table::value_type* FindNamed(const Table& table, std::string_view name) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const auto& entry) { return entry.name == name; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

const PatternEventType* FindEventType(std::string_view name) {
    return FindNamed(kEventTypes, name);
}

const PatternParameter* FindEventParameter(std::string_view name) {
    return FindNamed(kEventParameters, name);
}

const PatternParameter* FindDynamicParameter(std::string_view name) {
    return FindNamed(kDynamicParameters, name);
}

}  // namespace vornik::playback::ios
