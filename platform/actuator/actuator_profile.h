#pragma once

// The phone's vibration motor as the felt-envelope model sees it. Most phones have a linear
// resonant actuator, a mass on a spring pushed by a coil at (ideally) its resonance: two numbers
// describe what a hand feels of it, where it resonates and how fast its swing builds up and dies
// away. Budget phones often have an eccentric rotating mass instead, a small motor spinning an
// off-centre weight: no resonance, and a spin-up that takes tens of milliseconds.

#include <string>

namespace vornik::actuator {

enum class MotorKind {
    LinearResonant,  // a mass on a spring: the resonance and drive matter
    EccentricMass,   // a spinning weight: only the rise (spin-up) time matters
};

struct ActuatorProfile {
    float resonanceHz = 170.0f;  // the spring-mass resonance; phones' motors sit at 150-235 Hz
    float driveHz = 170.0f;  // what the driver pushes at; a driver that tracks resonance matches it
    float riseTimeMs = 20.0f;  // 10 % to 90 % of the full swing (driven at resonance)
    MotorKind kind = MotorKind::LinearResonant;

    bool operator==(const ActuatorProfile&) const = default;
};

// "170 Hz, rise 15 ms", or "eccentric mass, spin-up 75 ms": the motor as the pages and the tool
// name it.
std::string MotorText(const ActuatorProfile& profile);

// How much of a steady level a burst of `lengthMs` reaches, 0..1, for a motor whose 10-90 % rise
// takes `riseTimeMs` (driven at resonance, or spun up from rest): 1 - 9^(-length / rise).
double ReachedFraction(double lengthMs, double riseTimeMs);

// Damping ratio that gives the profile's rise time. Driven at resonance the swing's envelope is
// 1 - exp(-zeta * omega0 * t), whose 10-90 % rise takes ln(9) / (zeta * omega0).
float DampingRatio(const ActuatorProfile& profile);

}  // namespace vornik::actuator
