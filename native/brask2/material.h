#pragma once

// One haptic material as the renderer keeps it: a name and up to three curves. What a position
// outside a curve means is decided here, per section, because it differs by what is felt:
//
//   section    | position < 0 or NaN | position > length
//   -----------+---------------------+--------------------------------------------
//   vibration  | 0                   | 0 (the vibration has ended)
//   texture    | 0                   | 0 (the finger is off the surface)
//   stiffness  | value at 0 (NaN: 0) | value at the length (pressed past the end)
//
// A section the material does not name has length 0 and amplitude 0 everywhere.

#include <string>

#include "native/brask2/curve.h"

namespace vornik::brask2 {

struct Material {
    std::string name;  // UTF-8
    CurvePtr vibration;
    CurvePtr texture;
    CurvePtr stiffness;

    float VibrationLength() const;  // seconds
    float TextureLength() const;    // distance units
    float VibrationAmp(float seconds) const;
    float TextureAmp(float distance) const;
    float StiffnessAmp(float pressing) const;
};

}  // namespace vornik::brask2
