#include "playback/pulse/pulse_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace vornik::playback::pulse {
namespace {

using Complex = std::complex<double>;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kOff = 0;
constexpr int kOn = 1;
// Paths kept per state of the search. One is not enough: two paths that reach a state may leave
// the motor's swing at unlike levels, and the one that cost more so far may be the better start for
// what follows. Eight come within a few per cent of the exhaustive optimum on the tests' waveforms.
constexpr int kPaths = 8;
constexpr int kLongestMinimum = static_cast<int>(VALUE_LongestMinimumPulseMs);

// The motor's swing envelope, one millisecond at a time. Near resonance the driven oscillator's
// complex envelope obeys A' = (-sigma + i detune) A + sigma u, with sigma = zeta w0 (1 / s) and u
// the drive level 0..1; it settles at 1 for full strength at resonance, as the felt envelope does.
// An eccentric mass's speed follows the same law without the detune. A drive level held for a
// millisecond moves it to decay * A + gain * u.
struct EnvelopeModel {
    Complex decay;
    Complex gain;
    double tailWeight;  // sum over j >= 1 of |decay|^(2j): what a difference left at the end costs
};

EnvelopeModel ModelOf(const actuator::ActuatorProfile& motor) {
    const double riseSeconds = std::max(0.1, static_cast<double>(motor.riseTimeMs)) / 1000.0;
    double sigma = std::log(9.0) / riseSeconds;  // an eccentric mass's spin-up, e' = (u - e) sigma
    double detune = 0;
    if (motor.kind == actuator::MotorKind::LinearResonant) {
        const double omega0 = 2.0 * std::numbers::pi * std::max(1.0f, motor.resonanceHz);
        const double omegaDrive = 2.0 * std::numbers::pi * std::max(1.0f, motor.driveHz);
        sigma = actuator::DampingRatio(motor) * omega0;
        detune = omegaDrive - omega0;
    }
    const Complex pole(-sigma, detune);
    const Complex decay = std::exp(pole / 1000.0);
    const double fade = std::norm(decay);
    return {decay, (1.0 - decay) * (sigma / -pole), fade / (1.0 - fade)};
}

double Level(std::int32_t amplitude) {
    return std::clamp(amplitude, 0, 255) / 255.0;
}

std::int64_t Duration(std::int64_t timing) {
    return std::max<std::int64_t>(0, timing);
}

// The waveform's length in milliseconds, or nothing past the longest the renderer takes.
std::optional<std::int64_t> LengthOf(std::span<const std::int64_t> timings, size_t count) {
    std::int64_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        if (Duration(timings[i]) > VALUE_MaximumPulseWaveformMs - total) {
            return std::nullopt;
        }
        total += Duration(timings[i]);
    }
    return total;
}

// One path of the search, as it stands at the end of a millisecond.
struct Path {
    double cost = kInfinity;  // sum of |envelope difference|^2 over the milliseconds so far
    Complex difference;       // the pulses' envelope less the amplitudes' envelope, now
};

// A state's paths, cheapest first; unused slots cost infinity.
using Paths = std::array<Path, kPaths>;
// Per level, per run length up to its minimum; the last index means "at least the minimum": the
// run may end there.
using States = std::array<std::array<Paths, kLongestMinimum>, 2>;

// How a free state's path came about, one byte per path and millisecond: kStayed when it extends a
// path that was free a millisecond before, clear when its run just reached its minimum; the low
// bits name the path it extends.
constexpr std::uint8_t kStayed = 0x80;
constexpr std::uint8_t kPathBits = 0x7f;

struct Candidate {
    Path path;
    std::uint8_t origin;
};

}  // namespace

// A search over the on/off choice of each millisecond (a Viterbi search with several survivors):
// its state is the level and how long the run has lasted, up to its minimum, and each state keeps
// the kPaths paths of smallest envelope difference so far. Runs shorter than the minimum cannot
// end, so only the free states choose; the others shift their paths along unchanged, which is why
// only the free states' choices are recorded.
std::optional<std::vector<std::int64_t>> RenderPulses(const actuator::ActuatorProfile& motor,
                                                      std::span<const std::int64_t> timingsMs,
                                                      std::span<const std::int32_t> amplitudes,
                                                      const PulseSettings& settings) {
    const size_t count = std::min(timingsMs.size(), amplitudes.size());
    const std::optional<std::int64_t> length = LengthOf(timingsMs, count);
    if (!length) {
        return std::nullopt;
    }
    std::vector<std::int64_t> timings;
    if (*length == 0) {
        return timings;
    }
    bool sounds = false;
    for (size_t i = 0; i < count; ++i) {
        sounds = sounds || (Duration(timingsMs[i]) > 0 && amplitudes[i] > 0);
    }
    if (!sounds) {
        timings.push_back(*length);
        return timings;
    }

    const std::array<int, 2> minimum{
        static_cast<int>(std::clamp<std::int64_t>(settings.minimumOffMs, 1, kLongestMinimum)),
        static_cast<int>(std::clamp<std::int64_t>(settings.minimumOnMs, 1, kLongestMinimum))};
    const EnvelopeModel model = ModelOf(motor);

    States first{}, second{};
    States* now = &first;
    States* next = &second;
    (*now)[kOff][minimum[kOff] - 1][0].cost = 0;  // the motor is still: free to start at once
    // Per millisecond, per level, per path of its free state: how it came about.
    std::vector<std::array<std::array<std::uint8_t, kPaths>, 2>> origins(
        static_cast<size_t>(*length));

    size_t ms = 0;
    std::array<Candidate, 2 * kPaths> candidates;
    for (size_t i = 0; i < count; ++i) {
        const double target = Level(amplitudes[i]);
        for (std::int64_t j = 0; j < Duration(timingsMs[i]); ++j, ++ms) {
            for (const int level : {kOff, kOn}) {
                const int last = minimum[level] - 1;
                const Complex drive = model.gain * (level - target);
                const auto advance = [&](const Path& from) {
                    Path to;
                    to.difference = model.decay * from.difference + drive;
                    to.cost = from.cost + std::norm(to.difference);
                    return to;
                };
                const auto& from = (*now)[level];
                auto& to = (*next)[level];
                // A run starts by a switch from the other level's free state.
                const Paths& switched = (*now)[1 - level][minimum[1 - level] - 1];
                const Paths& reaching = last == 0 ? switched : from[last - 1];
                for (int r = last - 1; r >= 1; --r) {
                    std::transform(from[r - 1].begin(), from[r - 1].end(), to[r].begin(), advance);
                }
                if (last > 0) {
                    std::transform(switched.begin(), switched.end(), to[0].begin(), advance);
                }
                // The free state keeps the cheapest of the paths that stay in it and those that
                // arrive.
                for (int p = 0; p < kPaths; ++p) {
                    candidates[p] = {advance(from[last][p]),
                                     static_cast<std::uint8_t>(kStayed | p)};
                    candidates[kPaths + p] = {advance(reaching[p]), static_cast<std::uint8_t>(p)};
                }
                std::partial_sort(candidates.begin(), candidates.begin() + kPaths, candidates.end(),
                                  [](const Candidate& a, const Candidate& b) {
                                      return a.path.cost < b.path.cost;
                                  });
                for (int p = 0; p < kPaths; ++p) {
                    to[last][p] = candidates[p].path;
                    origins[ms][level][p] = candidates[p].origin;
                }
            }
            std::swap(now, next);
        }
    }

    // The best path may end off at any point of its run, or on once the run has its minimum; the
    // difference it leaves dies away with the motor after the end.
    int level = kOff, run = 0, path = 0;
    double best = kInfinity;
    for (const int l : {kOff, kOn}) {
        for (int r = l == kOn ? minimum[kOn] - 1 : 0; r < minimum[l]; ++r) {
            for (int p = 0; p < kPaths; ++p) {
                const Path& end = (*now)[l][r][p];
                const double cost = end.cost + model.tailWeight * std::norm(end.difference);
                if (cost < best) {
                    best = cost, level = l, run = r, path = p;
                }
            }
        }
    }
    // Back through the choices, collecting the runs from the last.
    std::vector<std::int64_t> runs;  // lengths, last first, alternating levels
    int runLevel = level;
    std::int64_t runLength = 0;
    for (size_t k = origins.size(); k-- > 0;) {
        if (level != runLevel) {
            runs.push_back(runLength);
            runLevel = level, runLength = 0;
        }
        ++runLength;
        const int last = minimum[level] - 1;
        if (run == last) {
            const std::uint8_t origin = origins[k][level][path];
            path = origin & kPathBits;
            if ((origin & kStayed) != 0) {
                continue;
            }
        }
        if (run == 0) {
            level = 1 - level, run = minimum[level] - 1;
        } else {
            --run;
        }
    }
    runs.push_back(runLength);
    if (runLevel == kOn) {
        runs.push_back(0);  // Android's timings start with an off time
    }
    timings.assign(runs.rbegin(), runs.rend());
    return timings;
}

double ModelledFeltError(const actuator::ActuatorProfile& motor,
                         std::span<const std::int64_t> timingsMs,
                         std::span<const std::int32_t> amplitudes,
                         std::span<const std::int64_t> onOffTimingsMs) {
    const EnvelopeModel model = ModelOf(motor);
    const size_t count = std::min(timingsMs.size(), amplitudes.size());
    size_t onOff = 0;  // the on/off entry playing, and how much of it is left
    std::int64_t onOffLeft = onOffTimingsMs.empty() ? 0 : Duration(onOffTimingsMs[0]);
    Complex difference;
    double cost = 0;
    std::int64_t length = 0;
    for (size_t i = 0; i < count; ++i) {
        const double target = Level(amplitudes[i]);
        for (std::int64_t j = 0;
             j < Duration(timingsMs[i]) && length < VALUE_MaximumPulseWaveformMs; ++j, ++length) {
            while (onOffLeft == 0 && onOff + 1 < onOffTimingsMs.size()) {
                onOffLeft = Duration(onOffTimingsMs[++onOff]);
            }
            const double drive = onOffLeft > 0 && onOff % 2 == 1 ? 1.0 : 0.0;
            onOffLeft = std::max<std::int64_t>(0, onOffLeft - 1);
            difference = model.decay * difference + model.gain * (drive - target);
            cost += std::norm(difference);
        }
    }
    if (length == 0) {
        return 0;
    }
    cost += model.tailWeight * std::norm(difference);
    return std::sqrt(cost / static_cast<double>(length));
}

}  // namespace vornik::playback::pulse
