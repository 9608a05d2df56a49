/*
 * Samples a haptic pattern at fixed time steps into vibrator amplitudes. RenderAhap loads the text
 * and passes a usable pattern to RenderPattern, which first measures where the haptic events end
 * and notes what it leaves out, then gives every step the level of its strongest event, and last
 * scales the levels by the governing intensity control. The pattern's length and the events'
 * bounds both go through FirstStepFrom, so they round alike. Timings and Waveform then expand the
 * amplitudes into two arrays of equal length.
 */
#include "playback/ios/render_ahap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "playback/ios/check_ahap.h"

namespace vornik::playback::ios {
namespace {

using Step = RenderedPattern;

double ParameterOf(const LoadedPattern::Event& event, std::string_view name, double fallback) {
    double value = fallback;
    for (const auto& parameter : event.parameters) {
        if (parameter.parameter->name == name) {
            value = parameter.value;  // the last one given counts
        }
    }
    return value;
}

// The event's envelope at `u` seconds into it: 0..1.
double Envelope(const LoadedPattern::Event& event, double u) {
    const double attack = ParameterOf(event, "AttackTime", 0);
    const double decay = ParameterOf(event, "DecayTime", 0);
    const double release = ParameterOf(event, "ReleaseTime", 0);
    const bool sustained = ParameterOf(event, "Sustained", 1) != 0;
    // The shapes multiply, so a release that overlaps the attack lowers it further. With a
    // duration of 1, an attack of 0.1 and a release of 0.2, u = 0.05 gives 0.5 and so does u =
    // 0.9. Testing the times for > 0 also keeps the divisions off zero.
    double level = 1;
    if (attack > 0 && u < attack) {
        level = u / attack;
    }
    // Decay counts from the end of the attack: attack 0.1 and decay 0.4 give 0.5 at u = 0.3, and 0
    // from u = 0.5 on. A sustained event ignores it.
    if (!sustained && decay > 0 && u >= attack) {
        level *= std::max(0.0, 1 - (u - attack) / decay);
    }
    if (release > 0 && u > event.duration - release) {
        level *= std::max(0.0, (event.duration - u) / release);
    }
    return level;
}

// The curve's value at `t` seconds from the pattern's start.
double CurveAt(const LoadedPattern::Curve& curve, double t) {
    // Point times are relative to the curve's own start. The points must be sorted by time for the
    // binary search, and there must be at least one. Of several points at the same time the last
    // is found, so a jump takes its later value.
    const double u = t - curve.time;
    const auto& points = curve.points;
    const auto after = std::upper_bound(
        points.begin(), points.end(), u + Step::VALUE_TimeTolerance,
        [](double time, const LoadedPattern::Point& point) { return time < point.time; });
    if (after == points.begin()) {
        return points.front().value;
    }
    const LoadedPattern::Point& before = *(after - 1);
    // Past this test `after` lies strictly later than `before`, so the division below cannot be by
    // zero. Points (0, 0.2) and (1, 1.0) give 0.4 at u = 0.25.
    if (after == points.end() || std::abs(u - before.time) <= Step::VALUE_TimeTolerance) {
        return before.value;
    }
    const double fraction = (u - before.time) / (after->time - before.time);
    return before.value + (after->value - before.value) * std::clamp(fraction, 0.0, 1.0);
}

std::string Seconds(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return (error == std::errc() ? std::string(buffer, end) : std::string("?")) + " s";
}

// The first step at or after `t`, within the tolerance.
std::size_t FirstStepFrom(double t) {
    // Serves as an event's first step and as its exclusive end. 0.0102 gives step 2, being within
    // the tolerance of 0.010, while 0.011 gives step 3. A time of 0 comes out below zero before
    // rounding, and the max keeps a negative from reaching the unsigned cast.
    return static_cast<std::size_t>(
        std::max(0.0, std::ceil((t - Step::VALUE_TimeTolerance) / Step::VALUE_StepSeconds)));
}

}  // namespace

std::vector<std::int64_t> RenderedPattern::Timings() const {
    std::vector<std::int64_t> timings;
    timings.reserve(amplitudes.size() * 2);
    for (std::size_t i = 0; i < amplitudes.size(); ++i) {
        timings.push_back(0);
        timings.push_back(static_cast<std::int64_t>(std::lround(VALUE_StepSeconds * 1000)));
    }
    return timings;
}

// Entries pair up with those of Timings: amplitudes 10, 20 become 10, 10, 20, 20 beside timings 0,
// 5, 0, 5.
std::vector<std::int32_t> RenderedPattern::Waveform() const {
    std::vector<std::int32_t> waveform;
    waveform.reserve(amplitudes.size() * 2);
    for (const std::int32_t amplitude : amplitudes) {
        waveform.push_back(amplitude);
        waveform.push_back(amplitude);
    }
    return waveform;
}

RenderedPattern RenderPattern(const LoadedPattern& pattern) {
    RenderedPattern rendered;

    std::size_t audioEvents = 0;
    double end = 0;
    for (const auto& event : pattern.events) {
        if (!event.type->haptic) {
            ++audioEvents;
            continue;
        }
        const double length =
            event.type->continuous ? event.duration : RenderedPattern::VALUE_TransientSeconds;
        // The latest end counts, not that of the last event listed, since a long event may outlast
        // ones that start after it.
        end = std::max(end, event.time + length);
    }
    if (audioEvents > 0) {
        rendered.notes.push_back(std::to_string(audioEvents) +
                                 (audioEvents == 1 ? " audio event" : " audio events") +
                                 " not played (a vibrator plays the haptic events only)");
    }
    std::map<const PatternParameter*, std::size_t> leftOut;
    std::vector<const LoadedPattern::Curve*> controls;
    for (const auto& curve : pattern.curves) {
        if (curve.parameter->name != "HapticIntensityControl") {
            ++leftOut[curve.parameter];
        } else if (!curve.points.empty()) {
            // CurveAt reads the first point unconditionally, so a curve without points must not
            // get in here.
            controls.push_back(&curve);
        }
    }
    // By name, so the notes read the same on every run.
    std::vector<std::pair<const PatternParameter*, std::size_t>> ordered(leftOut.begin(),
                                                                         leftOut.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first->name < b.first->name; });
    for (const auto& [parameter, count] : ordered) {
        rendered.notes.push_back(std::string(parameter->name) + " not rendered (" +
                                 std::to_string(count) + (count == 1 ? " entry" : " entries") +
                                 (parameter->haptic ? "): the vibrator plays an amplitude only"
                                                    : "): audio is not played"));
    }
    // Checked before the per-step arrays are sized, which bounds them at 120000 steps. The notes
    // gathered so far are still returned.
    if (end > RenderedPattern::VALUE_MaxSeconds) {
        rendered.problems.push_back({"/Pattern", Severity::Error,
                                     "the pattern lasts " + Seconds(end) + "; at most " +
                                         Seconds(RenderedPattern::VALUE_MaxSeconds) +
                                         " are rendered"});
        return rendered;
    }
    // An end within the tolerance would round to zero steps; past this check there is at least
    // one.
    if (end <= RenderedPattern::VALUE_TimeTolerance) {
        rendered.notes.push_back("no haptic event lasts any time: nothing to play");
        return rendered;
    }

    const std::size_t steps = FirstStepFrom(end);
    std::vector<double> level(steps, 0.0);
    const auto stepTime = [](std::size_t k) {
        return static_cast<double>(k) * RenderedPattern::VALUE_StepSeconds;
    };
    for (const auto& event : pattern.events) {
        if (!event.type->haptic) {
            continue;
        }
        const double intensity = ParameterOf(event, "HapticIntensity", 1);
        const double length =
            event.type->continuous ? event.duration : RenderedPattern::VALUE_TransientSeconds;
        // A transient at 0.012 ends at 0.022 and covers steps 3 and 4. The min keeps the index
        // inside `level`.
        const std::size_t last = std::min(steps, FirstStepFrom(event.time + length));
        for (std::size_t k = FirstStepFrom(event.time); k < last; ++k) {
            // The tolerance lets a step begin slightly before its event, which would make this
            // time negative.
            const double u = std::max(0.0, stepTime(k) - event.time);
            const double felt = event.type->continuous ? intensity * Envelope(event, u) : intensity;
            // Overlapping events do not add up: 0.4 and 0.7 give 0.7. Steps no event reaches stay
            // at 0.
            level[k] = std::max(level[k], felt);
        }
    }

    // The control that started last governs; for equal starts, the later in the file.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto* a, const auto* b) { return a->time < b->time; });
    std::size_t next = 0;
    const LoadedPattern::Curve* current = nullptr;
    rendered.amplitudes.reserve(steps);
    for (std::size_t k = 0; k < steps; ++k) {
        const double t = stepTime(k);
        // Several controls can start within one step, so this loops; the last one taken governs,
        // even if an earlier curve still has points to come. `next` only moves forward, which
        // relies on the sort above.
        while (next < controls.size() &&
               controls[next]->time <= t + RenderedPattern::VALUE_TimeTolerance) {
            current = controls[next++];
        }
        const double control = current == nullptr ? 1.0 : CurveAt(*current, t);
        // Level 0.5 under a control of 0.5 gives 63.75, sent as 64. The clamp holds the range
        // whatever the control's value.
        const double amplitude = std::clamp(level[k] * control * 255.0, 0.0, 255.0);
        rendered.amplitudes.push_back(static_cast<std::int32_t>(std::lround(amplitude)));
    }
    return rendered;
}

RenderedPattern RenderAhap(std::string_view text) {
    CheckedPattern checked = LoadAhap(text);
    if (!checked.pattern) {
        RenderedPattern rendered;
        rendered.problems = std::move(checked.problems);
        return rendered;
    }
    RenderedPattern rendered = RenderPattern(*checked.pattern);
    // The checker's problems come first, then a refusal for length. They are joined here because
    // the assignment below replaces the rendering's own list.
    checked.problems.insert(checked.problems.end(), rendered.problems.begin(),
                            rendered.problems.end());
    rendered.problems = std::move(checked.problems);
    return rendered;
}

}  // namespace vornik::playback::ios
