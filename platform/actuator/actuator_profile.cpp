/*
 * Names a motor in a short text and works out in closed form, without simulating, how much of its
 * full swing a burst reaches.
 */
#include "platform/actuator/actuator_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vornik::actuator {

std::string MotorText(const ActuatorProfile& profile) {
    // Three %g floats take at most 12 characters each, so the longest form fits; snprintf would
    // cut anything longer.
    char text[96];
    if (profile.kind == MotorKind::EccentricMass) {
        std::snprintf(text, sizeof text, "eccentric mass, spin-up %g ms",
                      static_cast<double>(profile.riseTimeMs));
    } else if (profile.driveHz != profile.resonanceHz) {
        std::snprintf(text, sizeof text, "%g Hz driven at %g Hz, rise %g ms",
                      static_cast<double>(profile.resonanceHz),
                      static_cast<double>(profile.driveHz),
                      static_cast<double>(profile.riseTimeMs));
    } else {
        std::snprintf(text, sizeof text, "%g Hz, rise %g ms",
                      static_cast<double>(profile.resonanceHz),
                      static_cast<double>(profile.riseTimeMs));
    }
    return text;
}

double ReachedFraction(double lengthMs, double riseTimeMs) {
    // Negated so that a NaN length gives 0 too. A burst as long as the rise reaches 1 - 1/9, about
    // 0.89.
    if (!(lengthMs > 0)) {
        return 0;
    }
    // The envelope is 1 - exp(-t / tau) with tau = rise / ln 9 (10 % at tau ln(10/9), 90 % at
    // tau ln 10).
    return 1.0 - std::pow(9.0, -lengthMs / std::max(0.1, riseTimeMs));
}

}  // namespace vornik::actuator
