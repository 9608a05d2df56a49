#pragma once

// The constant argument a scene event binding or an animation event hands to a public operation.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace vornik::scene_data {

// The parameter an operation takes: none, or one of the four kinds scene data can write.
enum class ArgumentKind { None, Bool, Int, Float, Text };

// The kind of constant a C++ value of type T can become, None when it can become none.
template <class T>
constexpr ArgumentKind ArgumentKindOf() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::same_as<Plain, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::integral<Plain>) {
        return ArgumentKind::Int;
    } else if constexpr (std::floating_point<Plain>) {
        return ArgumentKind::Float;
    } else if constexpr (std::constructible_from<std::string, const Plain&>) {
        return ArgumentKind::Text;
    } else {
        return ArgumentKind::None;
    }
}

std::string_view ArgumentKindName(ArgumentKind kind);  // "none", "bool", "int", "float", "text"
// For messages: "no", "a bool", "an int", "a float", "a text".
std::string_view ArgumentWithArticle(ArgumentKind kind);

using Constant = std::variant<bool, int, float, std::string>;

ArgumentKind KindOf(const Constant& constant);

// The constant as an operation taking kind expects it: an int widens to a float; nothing else
// converts. Null when it does not fit.
std::optional<Constant> ConvertConstant(const Constant& constant, ArgumentKind kind);

// Reads a JSON value as a constant for a parameter of this kind; null when it does not fit (a
// whole number is accepted for a float parameter).
std::optional<Constant> ConstantFromJson(const nlohmann::json& value, ArgumentKind kind);

}  // namespace vornik::scene_data
