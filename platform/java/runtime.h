#pragma once

// The program's way into a Java runtime. Two backends implement it: JniRuntime (the one Android
// runs, in jni_runtime.h) and SimulatedDevice (an Android phone in memory, for the desktop preview
// and the tests). Code that drives Android, such as the vibration bridge, sees only this
// interface and reaches it through the process-level hook below.
//
// Every member is named by its name and JVM descriptor, exactly as Java declares it. Errors:
// - a Java exception thrown by the call, or raised while resolving a class or member, is thrown
//   as JavaException (and no longer pending on the Java side);
// - an argument that does not fit the descriptor, or a handle the runtime did not make, is a
//   programmer error thrown as std::invalid_argument or std::logic_error.
// Not thread-safe: the engine's main thread only.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/java/argument.h"
#include "platform/java/java_exception.h"
#include "platform/java/ref.h"
#include "platform/java/value.h"

namespace vornik::java {

class Runtime {
  public:
    virtual ~Runtime() = default;

    // name is a binary class name, "android.os.Build$VERSION" (slashes are accepted too).
    virtual Ref FindClass(std::string_view name) = 0;
    virtual Value GetStaticField(Handle cls, std::string_view name,
                                 std::string_view descriptor) = 0;
    virtual Value CallStatic(Handle cls, std::string_view name, std::string_view descriptor,
                             std::span<const Argument> arguments) = 0;
    // An instance method, looked up on the object's own class (inherited members included).
    virtual Value Call(Handle object, std::string_view name, std::string_view descriptor,
                       std::span<const Argument> arguments) = 0;
    // A global reference to the same object, for keeping beyond the current step.
    virtual Ref NewGlobalRef(Handle object) = 0;
    // Releases a reference this runtime made. Ref does this on its own; call it directly only
    // for a handle taken out with Ref::Detach.
    virtual void DeleteRef(Handle handle, RefKind kind) noexcept = 0;

    // Typed shorthands; each throws std::logic_error if the descriptor's type does not match.
    int32_t GetStaticInt(Handle cls, std::string_view name);
    Ref GetStaticObject(Handle cls, std::string_view name, std::string_view descriptor);
    void CallVoid(Handle object, std::string_view name, std::string_view descriptor,
                  std::initializer_list<Argument> arguments = {});
    bool CallBoolean(Handle object, std::string_view name, std::string_view descriptor,
                     std::initializer_list<Argument> arguments = {});
    Ref CallObject(Handle object, std::string_view name, std::string_view descriptor,
                   std::initializer_list<Argument> arguments = {});
    Ref CallStaticObject(Handle cls, std::string_view name, std::string_view descriptor,
                         std::initializer_list<Argument> arguments = {});
};

// The runtime the program runs on: the engine's Android start-up installs the JNI backend, the
// desktop preview and the tests install a simulated device, and none installed means the program
// is not running on Android. Not owning; returns the runtime installed before.
Runtime* SetJavaRuntime(Runtime* runtime);
Runtime* JavaRuntime();

// Whoever keeps global references of the installed runtime past a call (the vibration bridge)
// asks to be told when that runtime is about to change: told once, while the runtime is still
// installed, so that it can release them through it, then forgotten until it asks again. A
// change is any SetJavaRuntime (the same runtime installed again included) and
// AnnounceJavaRuntimeChange. Plain functions, so nothing here has a destructor; asking twice is
// asking once.
void TellWhenJavaRuntimeChanges(void (*listener)());
// Tells those listeners now, the runtime staying installed: the phone behind it is another one
// (a simulated phone given another API level) and what its users read of it is out of date.
void AnnounceJavaRuntimeChange();

// Installs a runtime for a scope and restores the previous one afterwards.
class ScopedJavaRuntime {
  public:
    explicit ScopedJavaRuntime(Runtime* runtime) : _previous(SetJavaRuntime(runtime)) {}
    ~ScopedJavaRuntime() { SetJavaRuntime(_previous); }
    ScopedJavaRuntime(const ScopedJavaRuntime&) = delete;
    ScopedJavaRuntime& operator=(const ScopedJavaRuntime&) = delete;

  private:
    Runtime* _previous;
};

}  // namespace vornik::java
