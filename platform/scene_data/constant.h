#pragma once

// The constant argument a scene event binding or an animation event hands to a public operation.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace vornik::scene_data {

// The parameter an operation takes: none, or one of the four kinds scene data can write.
enum class ArgumentKind { None, Bool, Int, Float, Text };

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
