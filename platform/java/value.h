#pragma once

// The result of a field read or a method call, typed by the member's descriptor: nothing for
// void, the primitive widened to its C++ counterpart (byte, char and short read as int32_t), or
// an owned local reference for objects and arrays (empty for Java's null).

#include <cstdint>
#include <variant>

#include "platform/java/ref.h"

namespace vornik::java {

using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, Ref>;

}  // namespace vornik::java
