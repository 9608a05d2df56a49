#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vornik::playback::ios {

class iOSUtilities {
  public:
    // A parameter curve holds at most this many control points; longer buffers are cut into
    // consecutive curves.
    static constexpr std::size_t VALUE_MaxCurvePoints = 16;

    // A pattern of one continuous event lasting `duration` seconds (intensity 1, the given
    // sharpness) whose intensity follows the samples of `buffer`, one every `timestep` seconds,
    // written as one line of JSON. Nothing when `buffer` is absent; an empty buffer gives the
    // event alone (which plays at full intensity for `duration`: no curve shapes it).
    //
    // Nothing Core Haptics refuses or would have to repair is written: samples and the sharpness
    // are clamped to 0..1 and a non-finite sample is written as 0, each with one warning in the
    // log saying how many; a duration over 30 s becomes consecutive continuous events of at
    // most 30 s, each followed by the curves of its own samples (an event's span is a whole
    // number of timesteps, so no sample straddles two). Throws std::invalid_argument for a
    // timestep that is not a positive finite number, a negative or non-finite duration, or a
    // non-finite sharpness.
    static std::optional<std::string> BufferToAHAP(std::optional<std::span<const float>> buffer,
                                                   float _sharpness, float duration,
                                                   float timestep);
};

}  // namespace vornik::playback::ios
