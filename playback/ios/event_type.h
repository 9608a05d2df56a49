#pragma once

#include <string_view>

namespace vornik::playback::ios {

// The kind of a pattern event; written into the pattern by name.
enum class EventType { HapticContinuous = 0, HapticTransient = 1 };

// "HapticContinuous", "HapticTransient".
std::string_view EventTypeName(EventType type);

}  // namespace vornik::playback::ios
