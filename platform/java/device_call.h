#pragma once

// One Android member used on the simulated device, as its record keeps it: when, which member,
// with which arguments, and what came back (or what it threw).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vornik::java {

// A Java object as the record shows it: its class, or an empty name for null.
struct ObjectValue {
    std::string className;
    bool operator==(const ObjectValue&) const = default;
};

// Arguments and results. Strings and arrays are copies taken at the time of the call.
using CallValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                               std::vector<int64_t>, std::vector<int32_t>, ObjectValue>;

enum class MemberKind { StaticField, StaticMethod, Method };

struct DeviceCall {
    double time = 0;         // seconds, on the device's clock
    std::string className;   // the declaring class's binary name, "android.os.Vibrator"
    std::string member;      // "vibrate"
    std::string descriptor;  // "(J)V"; for a field its type, "I"
    MemberKind kind = MemberKind::Method;
    std::vector<CallValue> arguments;
    CallValue result;    // the field's value or the return value; nothing for void or a throw
    std::string thrown;  // "java.lang.IllegalArgumentException: ..." when the call threw
    // What Android logged instead of acting, where it logs and returns rather than throwing
    // (a one-shot of 0 ms, a null effect): the call played nothing.
    std::string logged;

    bool IsField() const { return kind == MemberKind::StaticField; }
    bool Is(std::string_view name, std::string_view signature) const {
        return member == name && descriptor == signature;
    }
    // The argument at index if it holds a T, else null.
    template <class T>
    const T* ArgumentAs(size_t index) const {
        return index < arguments.size() ? std::get_if<T>(&arguments[index]) : nullptr;
    }
};

}  // namespace vornik::java
