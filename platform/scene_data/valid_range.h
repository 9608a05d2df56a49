#pragma once

// The values a number field may hold at all, as opposed to the editor's range: what the engine
// behind the component can take without asserting or turning its world into NaN. A scene file's
// value outside is a load error naming the field and the value, and the field keeps what it had
// (its construction default). Numbers, vectors (each part) and lists of points (each part of
// each point) are checked; Describer::Valid gives the range (describer.h).

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace vornik::scene_data {

struct ValidRange {
    double min = 0;
    double max = 0;
};

namespace detail {

// 3e+38, -1, 0.5: the value as a person wrote it, near enough.
inline std::string ShortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

inline bool Inside(double value, const ValidRange& range) {
    return std::isfinite(value) && value >= range.min && value <= range.max;
}

inline std::string Bounds(const ValidRange& range) {
    return "from " + ShortNumber(range.min) + " to " + ShortNumber(range.max);
}

}  // namespace detail

template <class T>
inline constexpr bool kHasValidRange =
    std::is_arithmetic_v<T> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
    std::is_same_v<T, std::vector<glm::vec2>>;

// Why the value is outside the range, or nothing when it is inside.
template <class T>
requires kHasValidRange<T> std::optional<std::string> OutOfRange(const T& value,
                                                                 const ValidRange& range) {
    using detail::Bounds;
    using detail::Inside;
    using detail::ShortNumber;
    if constexpr (std::is_arithmetic_v<T>) {
        if (Inside(static_cast<double>(value), range)) {
            return std::nullopt;
        }
        return "the value " + ShortNumber(static_cast<double>(value)) +
               " is out of range: it must be " + Bounds(range);
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        if (Inside(value.x, range) && Inside(value.y, range)) {
            return std::nullopt;
        }
        return "the value (" + ShortNumber(value.x) + ", " + ShortNumber(value.y) +
               ") is out of range: each part must be " + Bounds(range);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        if (Inside(value.x, range) && Inside(value.y, range) && Inside(value.z, range)) {
            return std::nullopt;
        }
        return "the value (" + ShortNumber(value.x) + ", " + ShortNumber(value.y) + ", " +
               ShortNumber(value.z) + ") is out of range: each part must be " + Bounds(range);
    } else {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!Inside(value[i].x, range) || !Inside(value[i].y, range)) {
                return "point " + std::to_string(i) + " (" + ShortNumber(value[i].x) + ", " +
                       ShortNumber(value[i].y) + ") is out of range: each part must be " +
                       Bounds(range);
            }
        }
        return std::nullopt;
    }
}

}  // namespace vornik::scene_data
