#include "platform/engine/random.h"

#include <algorithm>

namespace vornik::engine {

namespace {

// Value() draws this many bits, the float mantissa's precision, so every step is representable.
constexpr int kValueBits = 24;
constexpr double kValueSteps = static_cast<double>((std::uint64_t{1} << kValueBits) - 1);

}  // namespace

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
    // Rejecting the lowest (2^64 mod span) draws leaves a whole number of copies of [0, span).
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t draw = _generator();
    while (draw < threshold) {
        draw = _generator();
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float a, float b) {
    if (a == b) {
        return a;
    }
    // In double, so b - a cannot overflow and the ends are reached exactly; clamped because the
    // rounding back to float may step just past an end.
    const double value = static_cast<double>(a) + (static_cast<double>(b) - a) * Value();
    const float result = static_cast<float>(value);
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

float Random::Value() {
    const std::uint64_t bits = _generator() >> (64 - kValueBits);
    return static_cast<float>(static_cast<double>(bits) / kValueSteps);
}

}  // namespace vornik::engine
