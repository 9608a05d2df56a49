#include "native/brask2/curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornik::brask2 {
namespace {

double Fraction(double value) {
    return value - std::floor(value);
}

double SmoothStep(double u) {
    return u * u * (3.0 - 2.0 * u);
}

// NaN, which std::clamp passes through, becomes 0: an amplitude must stay within 0..1 whatever
// arithmetic edge a curve's parameters reach.
double Clamp01(double value) {
    return value >= 0.0 ? std::min(value, 1.0) : 0.0;
}

// SplitMix64: a tiny, well-mixed hash that gives the same grains everywhere, unlike the
// standard library's distributions.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// `units` moved up to the next whole number when it falls short of it by `slack` or less: a
// position a rounding short of a period's or a grain's start is at that start.
double ReachWhole(double units, double slack) {
    const double whole = std::ceil(units);
    return whole - units <= slack ? whole : units;
}

double UnitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);  // 53 bits -> [0, 1)
}

}  // namespace

double Curve::ValueAt(double position, double slack) const {
    if (std::isnan(position)) {
        return 0.0;
    }
    return Clamp01(Evaluate(std::clamp(position, 0.0, _length), std::max(slack, 0.0)));
}

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys, double length)
    : Curve(length), _keys(std::move(keys)) {}

// Slope per unit at a key, from its neighbours; one-sided at the ends, flat across a jump.
double KeyframeCurve::Slope(std::size_t index) const {
    const std::size_t before = index == 0 ? 0 : index - 1;
    const std::size_t after = std::min(index + 1, _keys.size() - 1);
    const double span = _keys[after].position - _keys[before].position;
    if (span <= 0.0) {
        return 0.0;
    }
    return (_keys[after].amplitude - _keys[before].amplitude) / span;
}

double KeyframeCurve::Evaluate(double position, double slack) const {
    const double reach = position + slack;
    if (reach >= _keys.back().position) {
        return _keys.back().amplitude;
    }
    // The last key reached, so that of two keys at one position the later wins.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), reach,
                         [](double value, const Keyframe& key) { return value < key.position; });
    if (next == _keys.begin()) {
        return _keys.front().amplitude;
    }
    const std::size_t j = static_cast<std::size_t>(next - _keys.begin());
    const std::size_t i = j - 1;
    const Keyframe& from = _keys[i];
    const Keyframe& to = _keys[j];
    const double width = to.position - from.position;
    // A key reached within the slack is read at the key itself.
    const double u = (std::max(position, from.position) - from.position) / width;
    switch (from.interpolation) {
        case Interpolation::Step:
            return from.amplitude;
        case Interpolation::Linear:
            return from.amplitude + (to.amplitude - from.amplitude) * u;
        case Interpolation::Smooth:
            return from.amplitude + (to.amplitude - from.amplitude) * SmoothStep(u);
        case Interpolation::Cubic: {
            const double u2 = u * u;
            const double u3 = u2 * u;
            return (2 * u3 - 3 * u2 + 1) * from.amplitude + (u3 - 2 * u2 + u) * width * Slope(i) +
                   (-2 * u3 + 3 * u2) * to.amplitude + (u3 - u2) * width * Slope(j);
        }
    }
    return 0.0;
}

double GratingCurve::Evaluate(double position, double slack) const {
    // A period near the smallest double overflows the quotient; the remainder never does.
    double periods = position / _grating.period;
    if (!std::isfinite(periods)) {
        periods = std::fmod(position, _grating.period) / _grating.period;
    }
    const double slackPeriods = slack / _grating.period;
    double u = Fraction(ReachWhole(periods + _grating.phase, slackPeriods));
    if (u < _grating.duty && _grating.duty - u <= slackPeriods) {
        u = _grating.duty;  // the ridge's end reached
    }
    if (u >= _grating.duty) {
        return _grating.low;
    }
    const double r = u / _grating.duty;
    double profile = 1.0;
    switch (_grating.shape) {
        case RidgeShape::Square:
            profile = 1.0;
            break;
        case RidgeShape::Round:
            profile = std::sin(std::numbers::pi * r);
            break;
        case RidgeShape::Triangle:
            profile = 1.0 - std::abs(2.0 * r - 1.0);
            break;
    }
    return _grating.low + (_grating.amplitude - _grating.low) * profile;
}

double NoiseCurve::Grain(std::int64_t index) const {
    const std::uint64_t bits = Mix(_noise.seed ^ Mix(static_cast<std::uint64_t>(index)));
    if (UnitFromBits(Mix(bits)) >= _noise.density) {
        return 0.0;
    }
    return _noise.minimum + (_noise.maximum - _noise.minimum) * UnitFromBits(bits);
}

double NoiseCurve::Evaluate(double position, double slack) const {
    // A grain near the smallest double gives more cells than an index holds (or infinitely
    // many); converting those would be undefined, so the count stops at 2^62.
    const double cells =
        std::min(ReachWhole(position / _noise.grain, slack / _noise.grain), 0x1p62);
    const double cell = std::floor(cells);
    const auto index = static_cast<std::int64_t>(cell);
    const double here = Grain(index);
    const double u = cells - cell;
    switch (_noise.interpolation) {
        case Interpolation::Step:
            return here;
        case Interpolation::Linear:
            return here + (Grain(index + 1) - here) * u;
        case Interpolation::Smooth:
        case Interpolation::Cubic:
            return here + (Grain(index + 1) - here) * SmoothStep(u);
    }
    return 0.0;
}

double OscillatorCurve::Evaluate(double position, double slack) const {
    const double length = Length();
    const double sweep =
        length > 0.0 ? (_oscillator.endFrequency - _oscillator.frequency) / (2.0 * length) : 0.0;
    const double cycles =
        _oscillator.phase + _oscillator.frequency * position + sweep * position * position;
    const double u = Fraction(cycles);
    double wave = 0.0;
    switch (_oscillator.wave) {
        case Wave::Sine:
            wave = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * u);
            break;
        case Wave::Square:
            wave = u < 0.5 ? 1.0 : 0.0;
            break;
        case Wave::Triangle:
            wave = 1.0 - std::abs(2.0 * u - 1.0);
            break;
        case Wave::Saw:
            wave = u;
            break;
    }
    const double gain = 1.0 - _oscillator.depth + _oscillator.depth * wave;
    return _envelope->ValueAt(position, slack) * gain;
}

LayerCurve::LayerCurve(std::vector<Layer> layers, LayerMode mode, double length)
    : Curve(length), _layers(std::move(layers)), _mode(mode) {}

double LayerCurve::Evaluate(double position, double slack) const {
    double result = _mode == LayerMode::Product ? 1.0 : 0.0;
    for (const Layer& layer : _layers) {
        const double local = position - layer.offset;
        const bool inside = local >= -slack && local <= layer.curve->Length();
        const double value = inside ? layer.curve->ValueAt(std::max(local, 0.0), slack) : 0.0;
        switch (_mode) {
            case LayerMode::Max:
                result = std::max(result, value);
                break;
            case LayerMode::Sum:
                result += value;
                break;
            case LayerMode::Product:
                result *= value;
                break;
        }
    }
    return result;
}

}  // namespace vornik::brask2
