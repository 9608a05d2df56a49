#include "platform/actuator/felt_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornik::actuator {
namespace {

// Integration rate: about 100 samples per cycle at the highest resonance a profile may name, so
// the semi-implicit step's phase error stays well below what a plot or a warning could show.
constexpr double kStepsPerMs = 20.0;
constexpr double kMaxWaveformMs = 3600.0 * 1000.0;

struct State {
    double x = 0;  // displacement, in units where the steady swing at resonance is 1 / (2 zeta)
    double v = 0;
};

}  // namespace

float DampingRatio(const ActuatorProfile& profile) {
    const double omega0 = 2.0 * std::numbers::pi * std::max(1.0f, profile.resonanceHz);
    const double rise = std::max(0.1, static_cast<double>(profile.riseTimeMs)) / 1000.0;
    // Above 1 the motor would no longer ring at all; profiles never come near it.
    return static_cast<float>(std::min(1.0, std::log(9.0) / (omega0 * rise)));
}

namespace {

// An eccentric mass has no spring: its speed, and so the felt strength, follows the drive with
// the lag of a motor spinning up against friction, e' = (u - e) / tau, tau = rise / ln 9, the same
// 10-90 % rise as the resonant model's envelope. Integrated exactly over each small step.
FeltEnvelope SimulateEccentricMass(const ActuatorProfile& profile,
                                   const std::vector<std::pair<double, double>>& segments,
                                   double totalMs) {
    const double tauMs = std::max(0.1, static_cast<double>(profile.riseTimeMs)) / std::log(9.0);
    const double keep = std::exp(-1.0 / (kStepsPerMs * tauMs));
    FeltEnvelope felt;
    felt.values.reserve(static_cast<size_t>(std::ceil(totalMs)) + 1);
    double e = 0;
    size_t segment = 0;
    const long long steps = static_cast<long long>(std::llround(totalMs * kStepsPerMs));
    const long long stepsPerSample = static_cast<long long>(kStepsPerMs * FeltEnvelope::kSampleMs);
    for (long long step = 0; step < steps; ++step) {
        const double tMs = static_cast<double>(step) / kStepsPerMs;
        while (segment + 1 < segments.size() && tMs >= segments[segment].first) {
            ++segment;
        }
        e = segments[segment].second + (e - segments[segment].second) * keep;
        if ((step + 1) % stepsPerSample == 0) {
            const float value = static_cast<float>(e);
            felt.values.push_back(value);
            felt.peak = std::max(felt.peak, value);
        }
    }
    return felt;
}

}  // namespace

FeltEnvelope SimulateFeltEnvelope(const ActuatorProfile& profile,
                                  std::span<const std::int64_t> timingsMs,
                                  std::span<const std::int32_t> amplitudes, float tailMs) {
    const double omega0 = 2.0 * std::numbers::pi * std::max(1.0f, profile.resonanceHz);
    const double omegaDrive = 2.0 * std::numbers::pi * std::max(1.0f, profile.driveHz);
    const double zeta = DampingRatio(profile);
    const double dt = 1.0 / (kStepsPerMs * 1000.0);
    // x'' + 2 zeta w0 x' + w0^2 x = w0^2 u(t) sin(wd t): at resonance the swing settles at
    // u / (2 zeta), so scaling by 2 zeta reads 1 for a full-strength steady vibration.
    const double scale = 2.0 * zeta;

    // Segment ends in milliseconds, and each segment's drive level.
    const size_t count = std::min(timingsMs.size(), amplitudes.size());
    std::vector<std::pair<double, double>> segments;
    segments.reserve(count + 1);
    double end = 0;
    for (size_t i = 0; i < count && end < kMaxWaveformMs; ++i) {
        end = std::min(kMaxWaveformMs,
                       end + static_cast<double>(std::max<std::int64_t>(0, timingsMs[i])));
        segments.emplace_back(end, std::clamp(amplitudes[i], 0, 255) / 255.0);
    }
    const double tail =
        std::isfinite(tailMs) ? std::clamp(static_cast<double>(tailMs), 0.0, 10000.0) : 0.0;
    segments.emplace_back(end + tail, 0.0);
    const double totalMs = end + tail;
    if (profile.kind == MotorKind::EccentricMass) {
        return SimulateEccentricMass(profile, segments, totalMs);
    }

    // The quadrature swing still wobbles at twice the drive's frequency while the envelope
    // moves (by about zeta / 2 early in a rise); averaging it over that wobble's period, centred on
    // each output time, removes the wobble without delaying the envelope.
    const long long window = std::max<long long>(
        1, std::llround(kStepsPerMs * 1000.0 / (2.0 * std::max(1.0f, profile.driveHz))));
    const long long lead = window / 2;
    std::vector<double> recent(static_cast<size_t>(window), 0.0);
    double recentSum = 0;

    FeltEnvelope felt;
    felt.values.reserve(static_cast<size_t>(std::ceil(totalMs)) + 1);
    State s;
    size_t segment = 0;
    const long long steps = static_cast<long long>(std::llround(totalMs * kStepsPerMs));
    const long long stepsPerSample = static_cast<long long>(kStepsPerMs * FeltEnvelope::kSampleMs);
    for (long long step = 0; step < steps + lead; ++step) {
        const double tMs = static_cast<double>(step) / kStepsPerMs;
        while (segment + 1 < segments.size() && tMs >= segments[segment].first) {
            ++segment;
        }
        const double u = step < steps ? segments[segment].second : 0.0;
        const double t = tMs / 1000.0;
        // Semi-implicit Euler: velocity first, then position from the new velocity. It keeps
        // the oscillator's energy from drifting, which explicit Euler would not.
        const double force = omega0 * omega0 * (u * std::sin(omegaDrive * t) - s.x);
        s.v += dt * (force - 2.0 * zeta * omega0 * s.v);
        s.x += dt * s.v;
        // The swing's amplitude from position and velocity in quadrature at the drive's
        // frequency: smooth within a cycle, unlike the acceleration itself, and exact once it
        // settles. Near resonance the acceleration's envelope is this times w^2, the same shape.
        const double swing = std::sqrt(s.x * s.x + (s.v / omegaDrive) * (s.v / omegaDrive));
        double& slot = recent[static_cast<size_t>(step % window)];
        recentSum += swing - slot;
        slot = swing;
        const long long centre = step - lead;  // the step whose centred average is now known
        if (centre >= 0 && (centre + 1) % stepsPerSample == 0) {
            const long long seen = std::min(window, step + 1);
            const float value =
                static_cast<float>(std::max(0.0, recentSum / static_cast<double>(seen)) * scale);
            felt.values.push_back(value);
            felt.peak = std::max(felt.peak, value);
        }
    }
    return felt;
}

}  // namespace vornik::actuator
