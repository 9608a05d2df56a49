#pragma once

// The runtime interface over JNI: what the program runs on Android, and what the JVM integration
// tests run against OpenJDK on the desktop.
//
// Hygiene, because JNI forgives nothing: classes, field ids and method ids are looked up once and
// kept (classes as global references); every JNI call is followed by a check for a pending
// exception, which is cleared and thrown as JavaException with the Java class and message; the
// local references a step makes for itself (argument strings and arrays, an object's class, an
// exception) are deleted before the step returns, and the ones it hands out are owned Refs.

#include <jni.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/java/runtime.h"

namespace vornik::java {

class JniRuntime final : public Runtime {
  public:
    // vm must outlive the runtime. Calls are made on the calling thread, attached to the VM if it
    // is not yet (on Android, the engine's main thread already is).
    explicit JniRuntime(JavaVM* vm);
    ~JniRuntime() override;
    JniRuntime(const JniRuntime&) = delete;
    JniRuntime& operator=(const JniRuntime&) = delete;

    JNIEnv* Env() const;

    // References this runtime handed out as Refs and that are not released yet; a step that
    // leaks a temporary shows here. The runtime's own caches are not counted.
    size_t LiveLocalRefs() const { return _liveLocal; }
    size_t LiveGlobalRefs() const { return _liveGlobal; }

    Ref FindClass(std::string_view name) override;
    Value GetStaticField(Handle cls, std::string_view name, std::string_view descriptor) override;
    Value CallStatic(Handle cls, std::string_view name, std::string_view descriptor,
                     std::span<const Argument> arguments) override;
    Value Call(Handle object, std::string_view name, std::string_view descriptor,
               std::span<const Argument> arguments) override;
    Ref NewGlobalRef(Handle object) override;
    void DeleteRef(Handle handle, RefKind kind) noexcept override;

  private:
    enum class MemberType { Field, StaticField, Method, StaticMethod };
    struct Member {
        jclass cls;  // global
        std::string name;
        std::string descriptor;
        MemberType type;
        void* id;  // jfieldID or jmethodID
    };

    // Throws the pending Java exception, if any, as JavaException.
    void ThrowIfPending(JNIEnv* env) const;
    void* MemberId(JNIEnv* env, jclass cls, std::string_view name, std::string_view descriptor,
                   MemberType type);
    Ref Local(jobject object);
    Value Invoke(Handle target, std::string_view name, std::string_view descriptor,
                 std::span<const Argument> arguments, bool isStatic);

    JavaVM* _vm;
    std::unordered_map<std::string, jclass> _classes;  // internal name -> global reference
    std::vector<Member> _members;
    jmethodID _classGetName = nullptr;
    jmethodID _throwableGetMessage = nullptr;
    size_t _liveLocal = 0;
    size_t _liveGlobal = 0;
};

}  // namespace vornik::java
