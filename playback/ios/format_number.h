#pragma once

// The one way pattern numbers are written, so a pattern reads the same on every device.

#include <string>

namespace vornik::playback::ios {

// General notation with at most 7 significant digits and no trailing zeros ("0", "1", "0.005",
// "0.7843137"); below 0.0001 or from 10 000 000 in magnitude the exponent form "5E-05", "1E+07".
// Always a point as the decimal separator: the text goes into JSON, which knows no other, so the
// process's locale is never consulted.
std::string FormatNumber(float value);

}  // namespace vornik::playback::ios
