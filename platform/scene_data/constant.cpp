/*
 * Names the kinds of constant and converts values to the kind an operation's parameter needs.
 * ConvertConstant starts from a constant already held, ConstantFromJson from a JSON value. Both
 * let a whole number serve as a float, and both answer a misfit with an empty optional instead of
 * throwing, which leaves the error message to the caller.
 */
#include "platform/scene_data/constant.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace vornik::scene_data {

std::string_view ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::Text:
            return "text";
    }
    return "unknown";
}

std::string_view ArgumentWithArticle(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no";
        case ArgumentKind::Bool:
            return "a bool";
        case ArgumentKind::Int:
            return "an int";
        case ArgumentKind::Float:
            return "a float";
        case ArgumentKind::Text:
            return "a text";
    }
    return "an unknown";
}

ArgumentKind KindOf(const Constant& constant) {
    // The numbers are positions in the Constant variant (bool, int, float, string), so reordering
    // its types means changing these cases too.
    switch (constant.index()) {
        case 0:
            return ArgumentKind::Bool;
        case 1:
            return ArgumentKind::Int;
        case 2:
            return ArgumentKind::Float;
        default:
            return ArgumentKind::Text;
    }
}

std::optional<Constant> ConvertConstant(const Constant& constant, ArgumentKind kind) {
    const ArgumentKind given = KindOf(constant);
    if (given == kind) {
        return constant;
    }
    // An int 3 becomes 3.0f, while a float 3.0f is refused for an int parameter. Beyond 2^24 not
    // every int has an exact float, so 16777217 turns into 16777216.
    if (given == ArgumentKind::Int && kind == ArgumentKind::Float) {
        return Constant(static_cast<float>(std::get<int>(constant)));
    }
    return std::nullopt;
}

std::optional<Constant> ConstantFromJson(const nlohmann::json& value, ArgumentKind kind) {
    switch (kind) {
        // Numbers don't pass as booleans: 0 and 1 are refused here.
        case ArgumentKind::Bool:
            if (value.is_boolean()) {
                return Constant(value.get<bool>());
            }
            break;
        // 3000000000 is held as unsigned and exceeds INT32_MAX (2147483647), so it is refused; -5
        // takes the signed branch and fits. A number written as 3.0 is floating-point in JSON and
        // fails both tests.
        case ArgumentKind::Int:
            // An unsigned number above the signed range would read back negative.
            if (value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= INT32_MAX
                    : value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
                          value.get<std::int64_t>() <= INT32_MAX) {
                return Constant(value.get<int>());
            }
            break;
        // Accepts integers too, so 7 reads as 7.0f; 1e39 is a valid double but lies above the
        // largest float, about 3.4e38, and is refused.
        case ArgumentKind::Float:
            // Checked as a double: converting one beyond the float range is undefined.
            if (value.is_number() &&
                std::abs(value.get<double>()) <= std::numeric_limits<float>::max()) {
                return Constant(static_cast<float>(value.get<double>()));
            }
            break;
        case ArgumentKind::Text:
            if (value.is_string()) {
                return Constant(value.get<std::string>());
            }
            break;
        // No JSON value fits an operation without a parameter, not even null.
        case ArgumentKind::None:
            break;
    }
    return std::nullopt;
}

}  // namespace vornik::scene_data
