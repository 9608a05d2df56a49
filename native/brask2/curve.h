#pragma once

// The curves a material is made of. Every curve maps a position in [0, Length()] (seconds for a
// vibration, distance units for a texture or a press) to an amplitude in 0..1. Curves are built
// once by the material parser, already validated, and are immutable afterwards.

#include <cstdint>
#include <memory>
#include <vector>

namespace vornik::brask2 {

// How a keyframe segment runs from its key to the next one.
enum class Interpolation {
    Step,    // holds the key's amplitude until the next key
    Linear,  // straight line
    Smooth,  // ease in and out (smoothstep): flat at both keys
    Cubic,   // Catmull-Rom through the neighbouring keys, clamped to 0..1
};

class Curve {
  public:
    virtual ~Curve() = default;

    // Amplitude in 0..1. Positions outside [0, Length()] are clamped to the nearest end; the
    // material decides what a position outside a whole section means. `slack` is how far short
    // of an edge (a key, a layer's start, a ridge, a grain) the position may fall and still count
    // as on it: the caller's own rounding, so that an edge is reached at the time the caller
    // names in its precision.
    double ValueAt(double position, double slack = 0.0) const;
    double Length() const { return _length; }

  protected:
    explicit Curve(double length) : _length(length) {}
    virtual double Evaluate(double position, double slack) const = 0;

  private:
    double _length;
};

using CurvePtr = std::unique_ptr<const Curve>;

struct Keyframe {
    double position = 0.0;
    double amplitude = 0.0;
    Interpolation interpolation = Interpolation::Linear;  // of the segment that starts here
};

// Keys sorted by position (equal positions allowed: the later key wins there, giving a jump).
class KeyframeCurve final : public Curve {
  public:
    KeyframeCurve(std::vector<Keyframe> keys, double length);

  private:
    double Evaluate(double position, double slack) const override;
    double Slope(std::size_t index) const;

    std::vector<Keyframe> _keys;
};

enum class RidgeShape { Square, Round, Triangle };

// A periodic texture: within each period a ridge covering `duty` of it, `low` elsewhere.
struct Grating {
    double period = 0.1;
    double duty = 0.5;
    double amplitude = 1.0;
    double low = 0.0;
    double phase = 0.0;  // fraction of a period the pattern is shifted by
    RidgeShape shape = RidgeShape::Square;
};

class GratingCurve final : public Curve {
  public:
    GratingCurve(const Grating& grating, double length) : Curve(length), _grating(grating) {}

  private:
    double Evaluate(double position, double slack) const override;

    Grating _grating;
};

// Grains of random amplitude, reproducible from the seed on every platform.
struct Noise {
    double grain = 0.01;  // distance between two grains
    std::uint64_t seed = 0;
    double minimum = 0.0;
    double maximum = 1.0;
    double density = 1.0;  // chance that a grain is there at all; missing grains are 0
    Interpolation interpolation = Interpolation::Step;
};

class NoiseCurve final : public Curve {
  public:
    NoiseCurve(const Noise& noise, double length) : Curve(length), _noise(noise) {}

  private:
    double Evaluate(double position, double slack) const override;
    double Grain(std::int64_t index) const;

    Noise _noise;
};

enum class Wave { Sine, Square, Triangle, Saw };

// An envelope multiplied by an oscillator whose frequency may sweep linearly over the length.
struct Oscillator {
    double frequency = 1.0;     // cycles per unit at the start
    double endFrequency = 1.0;  // cycles per unit at the end
    Wave wave = Wave::Sine;
    double depth = 1.0;  // 0 leaves the envelope alone, 1 swings it fully down to 0
    double phase = 0.0;  // fraction of a cycle at position 0
};

class OscillatorCurve final : public Curve {
  public:
    OscillatorCurve(CurvePtr envelope, const Oscillator& oscillator, double length)
        : Curve(length), _envelope(std::move(envelope)), _oscillator(oscillator) {}

  private:
    double Evaluate(double position, double slack) const override;

    CurvePtr _envelope;
    Oscillator _oscillator;
};

// How layers combine where they overlap. Product multiplies (an envelope times a noise, say); a
// layer outside its own span counts as 0 there, so the product is 0 wherever one layer is absent.
enum class LayerMode { Max, Sum, Product };

struct Layer {
    CurvePtr curve;
    double offset = 0.0;  // where the layer starts; it counts as 0 outside its own span
};

class LayerCurve final : public Curve {
  public:
    LayerCurve(std::vector<Layer> layers, LayerMode mode, double length);

  private:
    double Evaluate(double position, double slack) const override;

    std::vector<Layer> _layers;
    LayerMode _mode;
};

}  // namespace vornik::brask2
