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
    // event alone.
    static std::optional<std::string> BufferToAHAP(std::optional<std::span<const float>> buffer,
                                                   float _sharpness, float duration,
                                                   float timestep);
};

}  // namespace vornik::playback::ios
