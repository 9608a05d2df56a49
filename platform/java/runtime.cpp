/*
 * Turns the untyped results of a runtime's field reads and calls into the C++ type the caller
 * asked for, and keeps the process-wide pointer to the runtime in use. The typed helpers pass
 * through the backend's virtual calls and then one check of the returned variant. Users of the
 * installed runtime register a listener, which hears of one change and must register again to hear
 * of the next.
 */
#include "platform/java/runtime.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace vornik::java {
namespace {
// Not owned: a swap hands the previous pointer back and deletes nothing. Null until one is set.
Runtime* installed = nullptr;
// Trivially destructible, so a runtime installed by a global is restored safely at exit.
std::array<void (*)(), 4> listeners{};
std::size_t listenerCount = 0;

// The span views the caller's braced list, so it is good only until the full expression making the
// call ends.
std::span<const Argument> Span(std::initializer_list<Argument> arguments) {
    return {arguments.begin(), arguments.size()};
}

// Moves the value out, so a Ref's ownership passes to the caller. Another type held means the
// descriptor and the helper disagree, which is a logic_error, not a JavaException.
template <class T>
T Expect(Value&& value, std::string_view member, std::string_view wanted) {
    if (auto* typed = std::get_if<T>(&value)) {
        return std::move(*typed);
    }
    throw std::logic_error("Java member '" + std::string(member) + "' does not return " +
                           std::string(wanted));
}
}  // namespace

JavaException::JavaException(std::string className, std::string message)
    : std::runtime_error(message.empty() ? className : className + ": " + message),
      _className(std::move(className)),
      _message(std::move(message)) {}

void Ref::Reset() noexcept {
    // Moved-from, detached and null Refs have no runtime, so a reference is released once however
    // often this runs.
    if (_runtime != nullptr && _handle != nullptr) {
        _runtime->DeleteRef(_handle, _kind);
    }
    _runtime = nullptr;
    _handle = nullptr;
}

int32_t Runtime::GetStaticInt(Handle cls, std::string_view name) {
    return Expect<int32_t>(GetStaticField(cls, name, "I"), name, "an int");
}

Ref Runtime::GetStaticObject(Handle cls, std::string_view name, std::string_view descriptor) {
    return Expect<Ref>(GetStaticField(cls, name, descriptor), name, "an object");
}

void Runtime::CallVoid(Handle object, std::string_view name, std::string_view descriptor,
                       std::initializer_list<Argument> arguments) {
    Expect<std::monostate>(Call(object, name, descriptor, Span(arguments)), name, "void");
}

bool Runtime::CallBoolean(Handle object, std::string_view name, std::string_view descriptor,
                          std::initializer_list<Argument> arguments) {
    return Expect<bool>(Call(object, name, descriptor, Span(arguments)), name, "a boolean");
}

Ref Runtime::CallObject(Handle object, std::string_view name, std::string_view descriptor,
                        std::initializer_list<Argument> arguments) {
    return Expect<Ref>(Call(object, name, descriptor, Span(arguments)), name, "an object");
}

Ref Runtime::CallStaticObject(Handle cls, std::string_view name, std::string_view descriptor,
                              std::initializer_list<Argument> arguments) {
    return Expect<Ref>(CallStatic(cls, name, descriptor, Span(arguments)), name, "an object");
}

// Registering a listener twice keeps one entry; a fifth distinct one throws.
void TellWhenJavaRuntimeChanges(void (*listener)()) {
    const auto end = listeners.begin() + listenerCount;
    if (std::find(listeners.begin(), end, listener) != end) {
        return;
    }
    if (listenerCount == listeners.size()) {
        throw std::logic_error("more users of the Java runtime asked to be told of changes than " +
                               std::to_string(listeners.size()));
    }
    listeners[listenerCount++] = listener;
}

void AnnounceJavaRuntimeChange() {
    // A listener may ask again while it is told (it connects anew at once); that is the next
    // change's list.
    const auto told = listeners;
    // Emptied before the calls, so a listener registering during its own call is kept for the next
    // change.
    const std::size_t count = std::exchange(listenerCount, 0);
    for (std::size_t i = 0; i < count; ++i) {
        told[i]();
    }
}

Runtime* SetJavaRuntime(Runtime* runtime) {
    // Told before the swap: JavaRuntime() still returns the old runtime while listeners run.
    AnnounceJavaRuntimeChange();
    return std::exchange(installed, runtime);
}

Runtime* JavaRuntime() {
    return installed;
}

}  // namespace vornik::java
