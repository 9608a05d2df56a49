#pragma once

// Which way the vibration bridge reached the vibrator, read from the device's record: a waveform
// with amplitudes, an on/off waveform (timings only: what a phone without amplitude control, or a
// material without amplitudes, gets), or the legacy fixed buzz below API 26.

#include <string_view>

#include "platform/java/device_call.h"

namespace vornik::vibration {

enum class BridgePath { None, Amplitudes, OnOff, LegacyBuzz };

// "amplitudes", "on/off", "legacy buzz"; "none" for calls that start nothing.
std::string_view BridgePathName(BridgePath path);

// The path a call shows; None for queries, cancels, the effect's vibrate (the waveform made just
// before it tells the path) and calls that threw.
BridgePath PathOf(const java::DeviceCall& call);

}  // namespace vornik::vibration
