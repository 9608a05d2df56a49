#include "native/brask2/material.h"

#include <cmath>

namespace vornik::brask2 {
namespace {

float LengthOf(const CurvePtr& curve) {
    return curve ? static_cast<float>(curve->Length()) : 0.0f;
}

// The entry points take single-precision positions, and a caller's own arithmetic (a step count
// times a float step) can land one float step short of the decimal an author wrote: 5 x 0.005f is
// below the float nearest 0.025. One float step at the position is the slack within which an
// edge counts as reached, so authored edges play where they were authored.
double FloatStep(float position) {
    const float magnitude = std::fabs(position);
    return static_cast<double>(std::nextafter(magnitude, INFINITY)) - magnitude;
}

// Zero outside [0, length]: used by the sections that end, vibration and texture. The length is
// compared as reported, in single precision, so the reported length itself is still inside.
float InsideOnly(const CurvePtr& curve, float position) {
    if (!curve || !(position >= 0.0f) || position > LengthOf(curve)) {
        return 0.0f;
    }
    return static_cast<float>(curve->ValueAt(position, FloatStep(position)));
}

}  // namespace

float Material::VibrationLength() const {
    return LengthOf(vibration);
}

float Material::TextureLength() const {
    return LengthOf(texture);
}

float Material::VibrationAmp(float seconds) const {
    return InsideOnly(vibration, seconds);
}

float Material::TextureAmp(float distance) const {
    return InsideOnly(texture, distance);
}

float Material::StiffnessAmp(float pressing) const {
    if (!stiffness || std::isnan(pressing)) {
        return 0.0f;
    }
    // Clamps to the ends.
    return static_cast<float>(stiffness->ValueAt(pressing, FloatStep(pressing)));
}

}  // namespace vornik::brask2
