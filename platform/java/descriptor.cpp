/*
 * Checks JVM descriptors and the arguments meant for them, and converts class names between their
 * dotted and slashed forms. TypeLength measures a single type; CheckTypeDescriptor and
 * ParseMethodDescriptor build on it, and CheckArguments compares a parsed method with the given
 * arguments through Fits. Malformed descriptors and arguments that do not fit end in
 * std::invalid_argument.
 */
#include "platform/java/descriptor.h"

#include <stdexcept>
#include <string>

namespace vornik::java {
namespace {

// Length of the type descriptor at the start of text, or 0 when there is none.
size_t TypeLength(std::string_view text) {
    // Array brackets count towards the length: "[[I" gives 3, while "[" with no element type gives
    // 0.
    size_t at = 0;
    while (at < text.size() && text[at] == '[') {
        ++at;
    }
    if (at >= text.size()) {
        return 0;
    }
    switch (text[at]) {
        case 'Z':
        case 'B':
        case 'C':
        case 'S':
        case 'I':
        case 'J':
        case 'F':
        case 'D':
            return at + 1;
        case 'L': {
            // The length includes the semicolon. A missing semicolon or an empty name, as in "L;",
            // gives 0.
            const size_t end = text.find(';', at);
            return end == std::string_view::npos || end == at + 1 ? 0 : end + 1;
        }
        // "V" lands here too, so void is refused as a parameter or an array element.
        default:
            return 0;
    }
}

std::invalid_argument Malformed(std::string_view descriptor) {
    return std::invalid_argument("malformed JVM descriptor '" + std::string(descriptor) + "'");
}

// Whether argument can be passed where type is declared.
bool Fits(std::string_view type, const Argument::Storage& argument) {
    // Matching is exact, with no widening: an int32_t does not fit "J", nor a float "D".
    switch (type[0]) {
        case 'Z':
            return std::holds_alternative<bool>(argument);
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            // The narrower types travel as int32_t, and their ranges are not checked here.
            return std::holds_alternative<int32_t>(argument);
        case 'J':
            return std::holds_alternative<int64_t>(argument);
        case 'F':
            return std::holds_alternative<float>(argument);
        case 'D':
            return std::holds_alternative<double>(argument);
        default:
            break;
    }
    if (std::holds_alternative<ObjectArgument>(argument)) {
        return true;  // any reference, or null; the Java side checks the object's class
    }
    if (type == "[J") {
        return std::holds_alternative<std::span<const int64_t>>(argument);
    }
    if (type == "[I") {
        return std::holds_alternative<std::span<const int32_t>>(argument);
    }
    if (type == "Ljava/lang/String;" || type == "Ljava/lang/Object;" ||
        type == "Ljava/lang/CharSequence;") {
        return std::holds_alternative<std::string_view>(argument);
    }
    return false;
}

}  // namespace

void CheckTypeDescriptor(std::string_view descriptor) {
    // The one type must fill the whole text: "II" measures 1 of 2 characters and is refused.
    if (descriptor.empty() || TypeLength(descriptor) != descriptor.size()) {
        throw Malformed(descriptor);
    }
}

MethodDescriptor ParseMethodDescriptor(std::string_view descriptor) {
    // The shortest valid form, "()V", has three characters.
    if (descriptor.size() < 3 || descriptor[0] != '(') {
        throw Malformed(descriptor);
    }
    MethodDescriptor method;
    size_t at = 1;
    // For "([JI)V" the loop takes "[J", then "I", and stops at the parenthesis, leaving "V" as the
    // result.
    while (at < descriptor.size() && descriptor[at] != ')') {
        const size_t length = TypeLength(descriptor.substr(at));
        if (length == 0) {
            throw Malformed(descriptor);
        }
        method.parameters.push_back(descriptor.substr(at, length));
        at += length;
    }
    // The text ran out before a closing parenthesis, as in "(II".
    if (at >= descriptor.size()) {
        throw Malformed(descriptor);
    }
    method.result = descriptor.substr(at + 1);
    if (method.result != "V") {
        CheckTypeDescriptor(method.result);
    }
    return method;
}

void CheckArguments(std::string_view member, std::string_view descriptor,
                    const MethodDescriptor& method, std::span<const Argument> arguments) {
    const std::string where = std::string(member) + std::string(descriptor);
    // Checked before the loop, which uses one index for both lists.
    if (arguments.size() != method.parameters.size()) {
        throw std::invalid_argument(where + " takes " + std::to_string(method.parameters.size()) +
                                    " arguments, " + std::to_string(arguments.size()) +
                                    " were given");
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!Fits(method.parameters[i], arguments[i].Value())) {
            throw std::invalid_argument("argument " + std::to_string(i + 1) + " of " + where +
                                        " does not fit its type " +
                                        std::string(method.parameters[i]));
        }
    }
}

// Only dots change, so "android.os.Build$VERSION" becomes "android/os/Build$VERSION" and the
// nested class keeps its "$".
std::string InternalClassName(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '.') {
            c = '/';
        }
    }
    return result;
}

// The reverse of InternalClassName for names whose dotted form has no slash.
std::string BinaryClassName(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '/') {
            c = '.';
        }
    }
    return result;
}

}  // namespace vornik::java
