// The curve kinds, read through the material format so that each case also pins what an author
// writes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "native/brask2/material_parser.h"

namespace vornik::brask2 {
namespace {

class Section {
  public:
    explicit Section(const std::string& curve) {
        ParseResult result = ParseMaterial(R"({"name": "m", "vibration": )" + curve + "}");
        EXPECT_TRUE(result.material) << result.error;
        _material = std::move(result.material);
    }
    float At(float seconds) const { return _material ? _material->VibrationAmp(seconds) : -1.0f; }
    float Length() const { return _material ? _material->VibrationLength() : -1.0f; }

  private:
    std::unique_ptr<const Material> _material;
};

struct Interpolated {
    const char* interpolation;
    float quarter;  // value a quarter of the way from 0 to 1 over [0, 1]
};

class KeyframeInterpolation : public testing::TestWithParam<Interpolated> {};

TEST_P(KeyframeInterpolation, RunsBetweenKeysAsNamed) {
    const Section curve(std::string(R"({"kind": "keyframes", "interpolation": ")") +
                        GetParam().interpolation + R"(", "keys": [[0, 0], [1, 1]]})");
    EXPECT_FLOAT_EQ(curve.At(0.0f), 0.0f);
    EXPECT_NEAR(curve.At(0.25f), GetParam().quarter, 1e-6);
    EXPECT_FLOAT_EQ(curve.At(1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyframeInterpolation,
                         testing::Values(Interpolated{"step", 0.0f}, Interpolated{"linear", 0.25f},
                                         // 3u^2 - 2u^3 at u = 1/4
                                         Interpolated{"smooth", 0.15625f},
                                         // Two keys: the end slopes equal the chord, a line
                                         Interpolated{"cubic", 0.25f}),
                         [](const auto& info) { return std::string(info.param.interpolation); });

TEST(KeyframeCurve, CubicPassesThroughKeysAndBendsBetween) {
    const Section curve(
        R"({"kind": "keyframes", "interpolation": "cubic", "keys": [[0, 0], [1, 1], [2, 0]]})");
    EXPECT_FLOAT_EQ(curve.At(1.0f), 1.0f);
    EXPECT_GT(curve.At(0.5f), 0.5f);  // above the straight line, rounding over the peak
    EXPECT_FLOAT_EQ(curve.At(0.5f), curve.At(1.5f));
}

TEST(KeyframeCurve, InterpolationOfAKeyAppliesToItsSegmentOnly) {
    const Section curve(R"({"kind": "keyframes", "keys": [[0, 0.2, "step"], [1, 0.6], [2, 1]]})");
    EXPECT_FLOAT_EQ(curve.At(0.9f), 0.2f);  // held
    EXPECT_FLOAT_EQ(curve.At(1.5f), 0.8f);  // linear, the curve's default
}

TEST(KeyframeCurve, KeysAtOnePositionMakeAJump) {
    const Section curve(R"({"kind": "keyframes", "keys": [[0, 0], [0.1, 0], [0.1, 1], [0.2, 1]]})");
    EXPECT_FLOAT_EQ(curve.At(0.099f), 0.0f);
    EXPECT_FLOAT_EQ(curve.At(0.1f), 1.0f);  // the later key wins at the jump
}

TEST(KeyframeCurve, FirstKeyHoldsBeforeIt) {
    const Section curve(R"({"kind": "keyframes", "keys": [[0.1, 0.4], [0.2, 0.8]]})");
    EXPECT_FLOAT_EQ(curve.At(0.0f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Length(), 0.2f);
}

TEST(VibrationSection, IsZeroOutsideItsLength) {
    const Section curve(R"({"kind": "keyframes", "keys": [[0, 1], [0.1, 1]]})");
    EXPECT_FLOAT_EQ(curve.At(0.1f), 1.0f);  // the reported length itself is inside
    EXPECT_EQ(curve.At(0.1001f), 0.0f);
    EXPECT_EQ(curve.At(-0.001f), 0.0f);
    EXPECT_EQ(curve.At(NAN), 0.0f);
}

TEST(StiffnessSection, ClampsToItsEndsAndTextureStopsAtItsLength) {
    const auto material = ParseMaterial(R"({"name": "m",
        "texture": {"kind": "keyframes", "keys": [[0, 0.5], [1, 0.5]]},
        "stiffness": {"kind": "keyframes", "keys": [[0, 0.1], [1, 0.9]]}})")
                              .material;
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->StiffnessAmp(-1.0f), 0.1f);
    EXPECT_FLOAT_EQ(material->StiffnessAmp(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(material->StiffnessAmp(7.0f), 0.9f);
    EXPECT_EQ(material->StiffnessAmp(NAN), 0.0f);
    EXPECT_FLOAT_EQ(material->TextureAmp(1.0f), 0.5f);
    EXPECT_EQ(material->TextureAmp(1.01f), 0.0f);
}

TEST(GratingCurve, RidgesRepeatEveryPeriodWithTheirShape) {
    const Section square(
        R"({"kind": "grating", "length": 1, "period": 0.1, "duty": 0.4, "amplitude": 0.8, "low": 0.1})");
    EXPECT_FLOAT_EQ(square.At(0.01f), 0.8f);
    EXPECT_FLOAT_EQ(square.At(0.05f), 0.1f);  // past the ridge
    EXPECT_FLOAT_EQ(square.At(0.31f), 0.8f);  // three periods on
    EXPECT_FLOAT_EQ(square.Length(), 1.0f);

    const Section round(R"({"kind": "grating", "length": 1, "period": 0.1, "shape": "round"})");
    EXPECT_NEAR(round.At(0.025f), 1.0f, 1e-5);  // the top of a half-period ridge
    EXPECT_NEAR(round.At(0.0125f), std::sin(M_PI / 4), 1e-5);

    const Section triangle(
        R"({"kind": "grating", "length": 1, "period": 0.1, "shape": "triangle", "phase": 0.125})");
    EXPECT_NEAR(triangle.At(0.0f), 0.5f, 1e-5);  // shifted an eighth of a period: halfway up
}

TEST(NoiseCurve, IsReproducibleFromItsSeedAndRespectsItsRange) {
    const std::string base = R"({"kind": "noise", "length": 1, "grain": 0.01, "min": 0.3,
                                 "max": 0.7, "seed": )";
    const Section a(base + "7}");
    const Section again(base + "7}");
    const Section other(base + "8}");
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const float x = i * 0.01f + 0.005f;
        EXPECT_EQ(a.At(x), again.At(x));
        EXPECT_GE(a.At(x), 0.3f);
        EXPECT_LE(a.At(x), 0.7f);
        differences += a.At(x) != other.At(x);
    }
    EXPECT_GT(differences, 90);
    EXPECT_EQ(a.At(0.001f), a.At(0.009f));  // steps: one value per grain
}

// Periods and grains are only required to be above 0. Near the smallest double a position
// divided by them overflows, which once made amplitudes NaN (and the grain index undefined).
TEST(PeriodicCurves, StayWithinZeroToOneForTheSmallestPeriodsAndGrains) {
    const char* curves[] = {
        R"({"kind": "grating", "length": 1, "period": 1e-320, "shape": "round"})",
        R"({"kind": "grating", "length": 1, "period": 5e-324, "shape": "triangle"})",
        R"({"kind": "grating", "length": 1, "period": 1e-300, "shape": "round", "duty": 1e-320})",
        R"({"kind": "noise", "length": 1, "grain": 1e-320, "interpolation": "linear"})",
        R"({"kind": "noise", "length": 1, "grain": 5e-324, "interpolation": "smooth"})",
    };
    for (const char* curve : curves) {
        const Section section(curve);
        for (int i = 0; i <= 200; ++i) {
            const float amplitude = section.At(i * 0.005f);
            EXPECT_TRUE(amplitude >= 0.0f && amplitude <= 1.0f)
                << curve << " at " << i * 0.005f << ": " << amplitude;
        }
    }
}

TEST(NoiseCurve, DensityLeavesGapsOfZero) {
    const Section sparse(
        R"({"kind": "noise", "length": 1, "grain": 0.01, "min": 0.5, "density": 0.3})");
    int present = 0;
    for (int i = 0; i < 100; ++i) {
        const float value = sparse.At(i * 0.01f + 0.005f);
        EXPECT_TRUE(value == 0.0f || value >= 0.5f) << value;
        present += value > 0.0f;
    }
    EXPECT_GT(present, 10);
    EXPECT_LT(present, 55);
}

TEST(OscillatorCurve, ModulatesItsEnvelope) {
    const Section full(R"({"kind": "oscillator", "frequency": 10, "wave": "square",
        "envelope": {"kind": "keyframes", "keys": [[0, 0.8], [1, 0.8]]}})");
    EXPECT_FLOAT_EQ(full.Length(), 1.0f);  // the envelope's
    EXPECT_FLOAT_EQ(full.At(0.02f), 0.8f);
    EXPECT_FLOAT_EQ(full.At(0.07f), 0.0f);

    const Section shallow(R"({"kind": "oscillator", "frequency": 10, "wave": "square",
        "depth": 0.25, "envelope": {"kind": "keyframes", "keys": [[0, 0.8], [1, 0.8]]}})");
    EXPECT_FLOAT_EQ(shallow.At(0.07f), 0.6f);  // 0.8 x (1 - 0.25)

    const Section sine(R"({"kind": "oscillator", "frequency": 10,
        "envelope": {"kind": "keyframes", "keys": [[0, 1], [1, 1]]}})");
    EXPECT_NEAR(sine.At(0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(sine.At(0.05f), 1.0f, 1e-5);
}

TEST(OscillatorCurve, SweepsItsFrequency) {
    // From 10 to 30 cycles per second over 1 s: 20 cycles in all, so the saw restarts at 1 s.
    const Section sweep(R"({"kind": "oscillator", "frequency": 10, "to": 30, "wave": "saw",
        "envelope": {"kind": "keyframes", "keys": [[0, 1], [1, 1]]}})");
    // Cycles at x: 10x + 10x^2; half a cycle at x = 0.0477..., fifteen and a half at 0.8416...
    // A fixed 10 Hz would be at 0.25 and 0.5 of its cycle there.
    EXPECT_NEAR(sweep.At(0.0477226f), 0.5f, 1e-4);
    EXPECT_NEAR(sweep.At(0.8416408f), 0.5f, 1e-4);
}

TEST(LayerCurve, PlacesLayersAtTheirOffsetsAndCombines) {
    const std::string layers = R"("layers": [
        {"kind": "keyframes", "keys": [[0, 0.5], [0.1, 0.5]]},
        {"kind": "keyframes", "keys": [[0, 0.75], [0.1, 0.75]], "offset": 0.05}]})";
    const Section max(R"({"kind": "layers", )" + layers);
    EXPECT_FLOAT_EQ(max.Length(), 0.15f);
    EXPECT_FLOAT_EQ(max.At(0.02f), 0.5f);
    EXPECT_FLOAT_EQ(max.At(0.07f), 0.75f);
    EXPECT_FLOAT_EQ(max.At(0.12f), 0.75f);

    const Section sum(R"({"kind": "layers", "mode": "sum", )" + layers);
    EXPECT_FLOAT_EQ(sum.At(0.07f), 1.0f);  // 1.25, clamped
    EXPECT_FLOAT_EQ(sum.At(0.02f), 0.5f);  // the second layer has not started

    const Section product(R"({"kind": "layers", "mode": "product", )" + layers);
    EXPECT_FLOAT_EQ(product.At(0.07f), 0.375f);
    EXPECT_EQ(product.At(0.02f), 0.0f);  // one layer absent
}

}  // namespace
}  // namespace vornik::brask2
