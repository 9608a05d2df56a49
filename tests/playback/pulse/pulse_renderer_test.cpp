#include "playback/pulse/pulse_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "platform/actuator/felt_difference.h"
#include "platform/actuator/felt_envelope.h"

namespace vornik::playback::pulse {
namespace {

using actuator::ActuatorProfile;
using actuator::FeltEnvelope;

struct Waveform {
    std::vector<std::int64_t> timings;
    std::vector<std::int32_t> amplitudes;
};

// 5 ms steps as the players send them: (0, 5) per step, two equal amplitudes.
Waveform Steps(const std::vector<std::int32_t>& levels) {
    Waveform w;
    for (const std::int32_t level : levels) {
        w.timings.insert(w.timings.end(), {0, 5});
        w.amplitudes.insert(w.amplitudes.end(), {level, level});
    }
    return w;
}

std::vector<std::int32_t> Held(std::int32_t level, int steps) {
    return std::vector<std::int32_t>(static_cast<size_t>(steps), level);
}

// Off, on, off, ... as the motor is driven by it: on is full strength.
FeltEnvelope FeltOnOff(const ActuatorProfile& motor, const std::vector<std::int64_t>& timings) {
    std::vector<std::int32_t> levels(timings.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i] = i % 2 == 1 ? 255 : 0;
    }
    return actuator::SimulateFeltEnvelope(motor, timings, levels);
}

// The bridge's default on a phone without amplitude control: a step above 125 is on.
std::vector<std::int64_t> Threshold(const Waveform& w) {
    std::vector<std::int64_t> timings = w.timings;
    for (size_t i = 0; i + 1 < w.amplitudes.size(); i += 2) {
        if (w.amplitudes[i + 1] <= 125) {
            timings[i] += timings[i + 1];
            timings[i + 1] = 0;
        }
    }
    return timings;
}

std::vector<std::int64_t> Render(const ActuatorProfile& motor, const Waveform& w,
                                 const PulseSettings& settings = {}) {
    const auto pulses = RenderPulses(motor, w.timings, w.amplitudes, settings);
    EXPECT_TRUE(pulses.has_value());
    return pulses.value_or(std::vector<std::int64_t>{});
}

// The phones' motors: a flagship's quick one, a phone without amplitude control, an old phone,
// a driver that does not track the resonance, and a budget phone's eccentric mass.
const std::vector<ActuatorProfile> kMotors{{170, 170, 15},
                                           {165, 165, 25},
                                           {160, 160, 30},
                                           {170, 150, 20},
                                           {0, 0, 75, actuator::MotorKind::EccentricMass}};

std::vector<std::int32_t> Ramp() {
    std::vector<std::int32_t> levels;
    for (int i = 1; i <= 40; ++i) {
        levels.push_back(6 * i);
    }
    return levels;
}

// What a hand feels of the pulses, against what it feels of the amplitudes on a phone with
// amplitude control; the threshold rule's error alongside. The bounds are what the renderer
// achieves with some room: a change that makes pulses follow the amplitudes worse fails here.
TEST(PulseRenderer, FeltEnvelopeFollowsTheAmplitudePhone) {
    struct Case {
        std::string name;
        Waveform waveform;
        double worstError;  // RMS of the felt difference, 1 = full strength, on any motor
        double worstRatio;  // of the pulses' error to the threshold rule's
    };
    const std::vector<Case> cases{
        {"ramp 6..240 over 200 ms", Steps(Ramp()), 0.13, 0.52},
        {"soft tap: 20 ms at 80", Steps(Held(80, 4)), 0.09, 0.6},
        {"half strength for 200 ms", Steps(Held(128, 40)), 0.10, 0.22},
        {"quiet: 200 ms at 60", Steps(Held(60, 40)), 0.15, 0.78},
    };
    for (const ActuatorProfile& motor : kMotors) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + ", motor " + std::to_string(motor.resonanceHz) +
                         " Hz driven at " + std::to_string(motor.driveHz) + " Hz, rise " +
                         std::to_string(motor.riseTimeMs) + " ms");
            const FeltEnvelope target =
                actuator::SimulateFeltEnvelope(motor, c.waveform.timings, c.waveform.amplitudes);
            const double pulses =
                actuator::RmsDifference(FeltOnOff(motor, Render(motor, c.waveform)), target);
            const double threshold =
                actuator::RmsDifference(FeltOnOff(motor, Threshold(c.waveform)), target);
            EXPECT_LT(pulses, c.worstError);
            EXPECT_LT(pulses, c.worstRatio * threshold) << pulses << " against " << threshold;
        }
    }
}

// Where the threshold rule is already exact, pulses are the same: full strength stays one on
// time, silence one off time, and a waveform of no time at all gives no timings.
TEST(PulseRenderer, FullStrengthAndSilenceAreLeftAsTheyAre) {
    const ActuatorProfile motor;
    EXPECT_EQ(Render(motor, Steps(Held(255, 20))), (std::vector<std::int64_t>{0, 100}));
    EXPECT_EQ(Render(motor, Steps(Held(0, 20))), (std::vector<std::int64_t>{100}));
    Waveform burstThenSilence = Steps(Held(255, 10));
    const Waveform silence = Steps(Held(0, 10));
    burstThenSilence.timings.insert(burstThenSilence.timings.end(), silence.timings.begin(),
                                    silence.timings.end());
    burstThenSilence.amplitudes.insert(burstThenSilence.amplitudes.end(),
                                       silence.amplitudes.begin(), silence.amplitudes.end());
    EXPECT_EQ(Render(motor, burstThenSilence), (std::vector<std::int64_t>{0, 50, 50}));
    EXPECT_EQ(Render(motor, Waveform{{0, 0}, {200, 200}}), std::vector<std::int64_t>{});
}

// What Android is handed: off first, whole milliseconds adding up to the waveform's length, no
// on time shorter than the minimum and no off time between two on times shorter than its own.
TEST(PulseRenderer, TimingsKeepTheMinimaAndTheLength) {
    std::vector<std::int32_t> levels = Ramp();
    for (const std::int32_t level : {30, 200, 90, 0, 0, 140, 255, 10, 70, 70, 180, 40}) {
        levels.insert(levels.end(), 3, level);
    }
    const Waveform w = Steps(levels);
    const std::int64_t length = std::accumulate(w.timings.begin(), w.timings.end(), 0LL);
    for (const PulseSettings settings :
         {PulseSettings{}, PulseSettings{1, 1}, PulseSettings{8, 3}, PulseSettings{3, 12}}) {
        for (const ActuatorProfile& motor : kMotors) {
            SCOPED_TRACE("on " + std::to_string(settings.minimumOnMs) + " off " +
                         std::to_string(settings.minimumOffMs));
            const std::vector<std::int64_t> timings = Render(motor, w, settings);
            ASSERT_GE(timings.size(), 2u);
            EXPECT_EQ(std::accumulate(timings.begin(), timings.end(), 0LL), length);
            for (size_t i = 0; i < timings.size(); ++i) {
                const bool on = i % 2 == 1;
                const bool inner = i > 0 && i + 1 < timings.size();
                if (on) {
                    EXPECT_GE(timings[i], settings.minimumOnMs) << "on time " << i;
                } else if (inner) {
                    EXPECT_GE(timings[i], settings.minimumOffMs) << "off time " << i;
                }
                if (i > 0) {
                    EXPECT_GT(timings[i], 0) << "an empty time inside: " << i;
                }
            }
        }
    }
}

// Against every on/off timing that keeps the minima, over short waveforms: by the renderer's own
// measure none comes much closer to the amplitudes than what the search chose. The short ones
// end while the motor still swings, where what is left at the end must count.
TEST(PulseRenderer, NoOtherTimingComesMuchCloser) {
    const ActuatorProfile motor{165, 165, 25};
    for (const Waveform& w :
         {Steps({40, 120, 200, 120, 60, 20}), Steps({90, 90, 0, 0, 180, 180}),
          Steps({20, 60, 100, 140, 180, 220}), Steps(Held(50, 6)), Steps({0, 0, 0, 0, 120, 120}),
          Steps({0, 0, 0, 60, 200, 200}), Steps({217, 149}), Steps({19, 222, 64})}) {
        const auto error = [&](const std::vector<std::int64_t>& timings) {
            return ModelledFeltError(motor, w.timings, w.amplitudes, timings);
        };
        const double chosen = error(Render(motor, w));
        double best = std::numeric_limits<double>::infinity();
        const std::int64_t length = std::accumulate(w.timings.begin(), w.timings.end(), 0LL);
        constexpr std::int64_t kMinimum = VALUE_MinimumPulseMs;
        std::vector<std::int64_t> timings;
        // Runs alternate off, on, ...; the first off may be empty, a last off may be short.
        const std::function<void(std::int64_t)> extend = [&](std::int64_t left) {
            if (left == 0) {
                best = std::min(best, error(timings));
                return;
            }
            const bool first = timings.empty();
            const bool on = timings.size() % 2 == 1;
            for (std::int64_t run = first ? 0 : 1; run <= left; ++run) {
                if (!first && run < kMinimum && !(run == left && !on)) {
                    continue;
                }
                timings.push_back(run);
                extend(left - run);
                timings.pop_back();
            }
        };
        extend(length);
        EXPECT_LE(chosen, best * 1.02 + 1e-6) << chosen << " against the best " << best;
    }
}

// The renderer's own measure of the felt difference agrees with the motor simulation it is judged
// by, for the timings it chose and the threshold's, on motors driven at resonance and off it. The
// simulation's drive keeps its phase through off times, so a pulse shorter than a drive cycle gives
// a little more or less than the envelope says; and a short burst off resonance beats more than a
// first-order envelope can: hence the room.
TEST(PulseRenderer, ItsMeasureAgreesWithTheSimulation) {
    std::vector<ActuatorProfile> motors = kMotors;
    motors.push_back({170, 130, 20});
    for (const ActuatorProfile& motor : motors) {
        for (const Waveform& w :
             {Steps(Ramp()), Steps(Held(60, 40)), Steps({200, 200, 0, 0, 90, 90, 90, 0, 0, 0})}) {
            for (const std::vector<std::int64_t>& timings : {Render(motor, w), Threshold(w)}) {
                const FeltEnvelope felt = FeltOnOff(motor, timings);
                const FeltEnvelope target =
                    actuator::SimulateFeltEnvelope(motor, w.timings, w.amplitudes);
                // The simulation's mean runs over its 40 ms of ring-down too; the renderer's over
                // the waveform alone.
                const double lengthMs =
                    static_cast<double>(std::accumulate(w.timings.begin(), w.timings.end(), 0LL));
                const double samples =
                    static_cast<double>(std::max(felt.values.size(), target.values.size()));
                const double simulated =
                    actuator::RmsDifference(felt, target) * std::sqrt(samples / lengthMs);
                const double modelled = ModelledFeltError(motor, w.timings, w.amplitudes, timings);
                EXPECT_GT(modelled, 0.78 * simulated) << motor.driveHz;
                EXPECT_LT(modelled, 1.45 * simulated) << motor.driveHz;
            }
        }
    }
}

TEST(PulseRenderer, BadInputIsTakenSafely) {
    const ActuatorProfile motor;
    // Negative times count as nothing, amplitudes are clamped, extra entries are ignored.
    const std::vector<std::int64_t> timings{-40, 20, 30, 7};
    const std::vector<std::int32_t> amplitudes{255, 999, -5};
    EXPECT_EQ(RenderPulses(motor, timings, amplitudes), (std::vector<std::int64_t>{0, 20, 30}));
    // Too long to render, also when the sum would overflow.
    const std::int64_t tooLong = VALUE_MaximumPulseWaveformMs + 1;
    EXPECT_FALSE(
        RenderPulses(motor, std::vector<std::int64_t>{tooLong}, std::vector<std::int32_t>{128}));
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    EXPECT_FALSE(RenderPulses(motor, std::vector<std::int64_t>{huge, huge},
                              std::vector<std::int32_t>{128, 128}));
    EXPECT_TRUE(RenderPulses(motor, std::vector<std::int64_t>{VALUE_MaximumPulseWaveformMs},
                             std::vector<std::int32_t>{0}));
    // Minima beyond what the renderer takes are clamped, so still kept as far as they can be.
    const auto wide = RenderPulses(motor, Steps(Held(60, 80)).timings,
                                   Steps(Held(60, 80)).amplitudes, PulseSettings{1000, -3});
    ASSERT_TRUE(wide);
    for (size_t i = 1; i < wide->size(); i += 2) {
        EXPECT_GE((*wide)[i], 100);
    }
    // A motor profile out of range still renders.
    const auto odd = RenderPulses(ActuatorProfile{0, -1, 0}, Steps(Held(128, 10)).timings,
                                  Steps(Held(128, 10)).amplitudes);
    ASSERT_TRUE(odd);
    EXPECT_EQ(std::accumulate(odd->begin(), odd->end(), 0LL), 50);
}

}  // namespace
}  // namespace vornik::playback::pulse
