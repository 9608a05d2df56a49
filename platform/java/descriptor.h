#pragma once

// JVM type descriptors ("I", "[J", "Landroid/os/VibrationEffect;") and method descriptors
// ("([J[II)Landroid/os/VibrationEffect;"), which both backends read to know how to pass arguments
// and what a call returns.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/argument.h"

namespace vornik::java {

struct MethodDescriptor {
    std::vector<std::string_view> parameters;  // one type descriptor each, views into the input
    std::string_view result;                   // "V" for void
};

// Throws std::invalid_argument naming the descriptor when it is malformed.
MethodDescriptor ParseMethodDescriptor(std::string_view descriptor);

// Throws std::invalid_argument when descriptor is not a single well-formed type.
void CheckTypeDescriptor(std::string_view descriptor);

// Throws std::invalid_argument, naming the member and the argument, when the arguments do not fit
// the parameters: a wrong count, or a value of the wrong kind (an int where a long is declared).
void CheckArguments(std::string_view member, std::string_view descriptor,
                    const MethodDescriptor& method, std::span<const Argument> arguments);

// "android.os.Build$VERSION" or "android/os/Build$VERSION" -> "android/os/Build$VERSION".
std::string InternalClassName(std::string_view name);
// The reverse: "android/os/Build$VERSION" -> "android.os.Build$VERSION".
std::string BinaryClassName(std::string_view name);

}  // namespace vornik::java
