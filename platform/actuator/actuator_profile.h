#pragma once

// The phone's vibration motor as the felt-envelope model sees it: a linear resonant actuator, a
// mass on a spring pushed by a coil at (ideally) its resonance. Two numbers describe what a hand
// feels of it: where it resonates and how fast its swing builds up and dies away.

namespace vornik::actuator {

struct ActuatorProfile {
    float resonanceHz = 170.0f;  // the spring-mass resonance; phones' motors sit at 150-200 Hz
    float driveHz = 170.0f;  // what the driver pushes at; a driver that tracks resonance matches it
    float riseTimeMs = 20.0f;  // 10 % to 90 % of the full swing when driven at resonance

    bool operator==(const ActuatorProfile&) const = default;
};

// Damping ratio that gives the profile's rise time. Driven at resonance the swing's envelope is
// 1 - exp(-zeta * omega0 * t), whose 10-90 % rise takes ln(9) / (zeta * omega0).
float DampingRatio(const ActuatorProfile& profile);

}  // namespace vornik::actuator
