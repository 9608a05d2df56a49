#pragma once

// An argument of a Java method call. The runtime converts it to the parameter type the method's
// descriptor names, and rejects an argument that does not fit that type (a programmer error).
// Strings and arrays are copied into Java objects that live only for the call.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/java/ref.h"

namespace vornik::java {

// An existing Java object (or null) passed by handle; the caller keeps ownership.
struct ObjectArgument {
    Handle handle = nullptr;
};

class Argument {
  public:
    using Storage =
        std::variant<bool, int32_t, int64_t, float, double, ObjectArgument, std::string_view,
                     std::span<const int64_t>, std::span<const int32_t>>;

    Argument(bool value) : _value(value) {}
    Argument(int32_t value) : _value(value) {}
    Argument(int64_t value) : _value(value) {}
    Argument(float value) : _value(value) {}
    Argument(double value) : _value(value) {}
    Argument(std::nullptr_t) : _value(ObjectArgument{}) {}
    Argument(const Ref& object) : _value(ObjectArgument{object.Get()}) {}
    Argument(ObjectArgument object) : _value(object) {}
    // A java.lang.String made for the call.
    Argument(std::string_view text) : _value(text) {}
    Argument(const char* text) : _value(std::string_view(text)) {}
    // A long[] / int[] made for the call.
    Argument(std::span<const int64_t> values) : _value(values) {}
    Argument(std::span<const int32_t> values) : _value(values) {}
    Argument(const std::vector<int64_t>& values) : _value(std::span<const int64_t>(values)) {}
    Argument(const std::vector<int32_t>& values) : _value(std::span<const int32_t>(values)) {}

    const Storage& Value() const { return _value; }

  private:
    Storage _value;
};

}  // namespace vornik::java
