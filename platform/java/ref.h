#pragma once

// Owned references to Java classes and objects. A Ref releases its reference when it goes out of
// scope, on the normal path and when an exception unwinds through it, so a temporary handle can
// never outlive the step that made it.

#include <utility>

namespace vornik::java {

class Runtime;

// What a backend uses to name a Java object: a jobject on JNI, a reference number in the simulated
// device. Null is Java's null. Only meaningful to the runtime that made it.
using Handle = void*;

// Local references belong to the step that made them; global ones may be kept across steps (a
// cached class, the vibrator service) until released explicitly.
enum class RefKind { Local, Global };

class Ref {
  public:
    Ref() = default;
    // Takes ownership of handle; a null handle gives an empty Ref that releases nothing.
    Ref(Runtime& runtime, Handle handle, RefKind kind)
        : _runtime(handle != nullptr ? &runtime : nullptr), _handle(handle), _kind(kind) {}
    ~Ref() { Reset(); }

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept
        : _runtime(std::exchange(other._runtime, nullptr)),
          _handle(std::exchange(other._handle, nullptr)),
          _kind(other._kind) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Reset();
            _runtime = std::exchange(other._runtime, nullptr);
            _handle = std::exchange(other._handle, nullptr);
            _kind = other._kind;
        }
        return *this;
    }

    Handle Get() const { return _handle; }
    RefKind Kind() const { return _kind; }
    bool IsNull() const { return _handle == nullptr; }
    explicit operator bool() const { return _handle != nullptr; }

    // Releases the reference now; the Ref is empty afterwards.
    void Reset() noexcept;

    // Gives up ownership without releasing: for references kept until the process ends. The
    // caller releases the handle through Runtime::DeleteRef, or never.
    [[nodiscard]] Handle Detach() noexcept {
        _runtime = nullptr;
        return std::exchange(_handle, nullptr);
    }

  private:
    Runtime* _runtime = nullptr;
    Handle _handle = nullptr;
    RefKind _kind = RefKind::Local;
};

}  // namespace vornik::java
