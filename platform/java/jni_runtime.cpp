/*
 * Turns calls made with a name, a JVM descriptor and C++ arguments into JNI calls, and their
 * outcomes into Values, Refs or JavaExceptions. A request gets the thread's JNIEnv from Env,
 * resolves its member through MemberId, runs, and ends in ThrowIfPending. Class references and
 * member ids sit in _classes and _members until the destructor. Objects handed out pass through
 * Local or NewGlobalRef, which count them, and come back through DeleteRef, which subtracts them
 * again. The constructor must first resolve getName and getMessage, because ThrowIfPending uses
 * them to describe a Java exception.
 */
#include "platform/java/jni_runtime.h"

#include <stdexcept>

#include "platform/java/descriptor.h"

namespace vornik::java {
namespace {

// Invoke passes array arguments to JNI by casting int64_t and int32_t pointers to jlong and jint
// pointers, which needs equal sizes.
static_assert(sizeof(jlong) == sizeof(int64_t) && sizeof(jint) == sizeof(int32_t));

// Local references made for one call, deleted when the call's step ends, however it ends.
class Temporaries {
  public:
    explicit Temporaries(JNIEnv* env) : _env(env) {}
    ~Temporaries() {
        for (jobject object : _objects) {
            _env->DeleteLocalRef(object);
        }
    }
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    template <class T>
    T Keep(T object) {
        // Null is passed through unrecorded, so a JNI call can be wrapped directly and its failure
        // checked afterwards.
        if (object != nullptr) {
            _objects.push_back(object);
        }
        return object;
    }

  private:
    JNIEnv* _env;
    std::vector<jobject> _objects;
};

std::string Utf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();  // out of memory while reading an exception's text: keep going
        return {};
    }
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

jobject Target(Handle handle, const char* what) {
    if (handle == nullptr) {
        throw std::logic_error(std::string("a null Java handle given as ") + what);
    }
    return static_cast<jobject>(handle);
}

}  // namespace

JniRuntime::JniRuntime(JavaVM* vm) : _vm(vm) {
    if (_vm == nullptr) {
        throw std::invalid_argument("JniRuntime needs a Java VM");
    }
    JNIEnv* env = Env();
    Temporaries temporaries(env);
    const jclass classClass = temporaries.Keep(env->FindClass("java/lang/Class"));
    const jclass throwableClass = temporaries.Keep(env->FindClass("java/lang/Throwable"));
    // Neither method id is known yet, so a failure here is reported as plain "java.lang.Throwable"
    // with no message.
    ThrowIfPending(env);
    // Class and Throwable are never unloaded, so their method ids stay valid without a global.
    _classGetName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    ThrowIfPending(env);
    _throwableGetMessage = env->GetMethodID(throwableClass, "getMessage", "()Ljava/lang/String;");
    ThrowIfPending(env);
}

JniRuntime::~JniRuntime() {
    JNIEnv* env = nullptr;
    // Unlike Env, a direct GetEnv neither attaches the thread nor throws, which a destructor must
    // not do.
    if (_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return;
    }
    // Each Member holds a global reference of its own, separate from the one in _classes for the
    // same class, so both loops are needed.
    for (const Member& member : _members) {
        env->DeleteGlobalRef(member.cls);
    }
    for (const auto& [name, cls] : _classes) {
        env->DeleteGlobalRef(cls);
    }
}

JNIEnv* JniRuntime::Env() const {
    // A JNIEnv is valid only on its own thread, so it is asked for on each call rather than
    // stored.
    JNIEnv* env = nullptr;
    const jint status = _vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            throw std::runtime_error("cannot attach this thread to the Java VM");
        }
    } else if (status != JNI_OK) {
        throw std::runtime_error("the Java VM does not offer JNI 1.6");
    }
    return env;
}

void JniRuntime::ThrowIfPending(JNIEnv* env) const {
    if (!env->ExceptionCheck()) {
        return;
    }
    Temporaries temporaries(env);
    // The exception must be fetched before it is cleared, and cleared before the calls below,
    // since JNI allows few functions while one is pending.
    const jthrowable thrown = temporaries.Keep(env->ExceptionOccurred());
    env->ExceptionClear();
    std::string className = "java.lang.Throwable";
    std::string message;
    // Reading the exception may itself throw (out of memory); then the defaults stand.
    if (_classGetName != nullptr) {
        const jclass cls = temporaries.Keep(env->GetObjectClass(thrown));
        const auto name =
            temporaries.Keep(static_cast<jstring>(env->CallObjectMethod(cls, _classGetName)));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (name != nullptr) {
            className = Utf8(env, name);
        }
    }
    if (_throwableGetMessage != nullptr) {
        const auto text = temporaries.Keep(
            static_cast<jstring>(env->CallObjectMethod(thrown, _throwableGetMessage)));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            // A Java exception without a message gives a null string here, which Utf8 turns into
            // an empty one.
            message = Utf8(env, text);
        }
    }
    throw JavaException(std::move(className), std::move(message));
}

Ref JniRuntime::Local(jobject object) {
    if (object == nullptr) {
        // Null is not counted, matching DeleteRef, which returns before its counters when the
        // handle is null.
        return Ref();
    }
    ++_liveLocal;
    return Ref(*this, object, RefKind::Local);
}

void JniRuntime::DeleteRef(Handle handle, RefKind kind) noexcept {
    if (handle == nullptr) {
        return;
    }
    JNIEnv* env = nullptr;
    // The function is noexcept, so it asks the VM directly instead of going through Env, which may
    // throw.
    if (_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return;
    }
    // kind must be the one the reference was made with, as it picks both the JNI delete function
    // and the counter.
    if (kind == RefKind::Local) {
        env->DeleteLocalRef(static_cast<jobject>(handle));
        --_liveLocal;
    } else {
        env->DeleteGlobalRef(static_cast<jobject>(handle));
        --_liveGlobal;
    }
}

Ref JniRuntime::NewGlobalRef(Handle object) {
    if (object == nullptr) {
        return Ref();
    }
    JNIEnv* env = Env();
    const jobject global = env->NewGlobalRef(static_cast<jobject>(object));
    if (global == nullptr) {
        ThrowIfPending(env);
        throw std::runtime_error("the Java VM refused a global reference");
    }
    ++_liveGlobal;
    return Ref(*this, global, RefKind::Global);
}

Ref JniRuntime::FindClass(std::string_view name) {
    JNIEnv* env = Env();
    // Dotted and slashed spellings are reduced to one key, so "android.os.Vibrator" and
    // "android/os/Vibrator" share one cache entry.
    const std::string internal = InternalClassName(name);
    auto found = _classes.find(internal);
    if (found == _classes.end()) {
        Temporaries temporaries(env);
        const jclass local = temporaries.Keep(env->FindClass(internal.c_str()));
        // A failed lookup leaves by exception before emplace, so it is not cached and a later call
        // searches again.
        ThrowIfPending(env);
        const auto global = static_cast<jclass>(env->NewGlobalRef(local));
        ThrowIfPending(env);
        found = _classes.emplace(internal, global).first;
    }
    // The caller gets a fresh local reference because its Ref will delete what it holds; handing
    // out the cached global would break the cache.
    const jobject local = env->NewLocalRef(found->second);
    ThrowIfPending(env);
    return Local(local);
}

void* JniRuntime::MemberId(JNIEnv* env, jclass cls, std::string_view name,
                           std::string_view descriptor, MemberType type) {
    // Linear search of earlier lookups. The cheap comparisons come first; IsSameObject is needed
    // because two jclass handles with different values can name the same class.
    for (const Member& member : _members) {
        if (member.type == type && member.name == name && member.descriptor == descriptor &&
            env->IsSameObject(member.cls, cls)) {
            return member.id;
        }
    }
    const std::string n(name);
    const std::string d(descriptor);
    void* id = nullptr;
    switch (type) {
        case MemberType::Field:
            id = env->GetFieldID(cls, n.c_str(), d.c_str());
            break;
        case MemberType::StaticField:
            id = env->GetStaticFieldID(cls, n.c_str(), d.c_str());
            break;
        case MemberType::Method:
            id = env->GetMethodID(cls, n.c_str(), d.c_str());
            break;
        case MemberType::StaticMethod:
            id = env->GetStaticMethodID(cls, n.c_str(), d.c_str());
            break;
    }
    ThrowIfPending(env);
    // An id is valid only while its class stays loaded, so the entry holds the class by a global
    // reference, which also outlives the caller's local one.
    const auto global = static_cast<jclass>(env->NewGlobalRef(cls));
    ThrowIfPending(env);
    _members.push_back(Member{global, n, d, type, id});
    return id;
}

Value JniRuntime::GetStaticField(Handle cls, std::string_view name, std::string_view descriptor) {
    // Past this check the descriptor is one well-formed type, so it is not empty and its first
    // character is enough to choose the JNI getter.
    CheckTypeDescriptor(descriptor);
    JNIEnv* env = Env();
    const auto c = static_cast<jclass>(Target(cls, "a class"));
    const auto id =
        static_cast<jfieldID>(MemberId(env, c, name, descriptor, MemberType::StaticField));
    Value value;
    switch (descriptor[0]) {
        case 'Z':
            value = env->GetStaticBooleanField(c, id) == JNI_TRUE;
            break;
        case 'B':
            value = static_cast<int32_t>(env->GetStaticByteField(c, id));
            break;
        case 'C':
            value = static_cast<int32_t>(env->GetStaticCharField(c, id));
            break;
        case 'S':
            value = static_cast<int32_t>(env->GetStaticShortField(c, id));
            break;
        case 'I':
            value = static_cast<int32_t>(env->GetStaticIntField(c, id));
            break;
        case 'J':
            value = static_cast<int64_t>(env->GetStaticLongField(c, id));
            break;
        case 'F':
            value = static_cast<float>(env->GetStaticFloatField(c, id));
            break;
        case 'D':
            value = static_cast<double>(env->GetStaticDoubleField(c, id));
            break;
        default:
            // Classes ('L') and arrays ('[') both arrive here; a null field gives an empty Ref.
            value = Local(env->GetStaticObjectField(c, id));
            break;
    }
    ThrowIfPending(env);
    return value;
}

Value JniRuntime::CallStatic(Handle cls, std::string_view name, std::string_view descriptor,
                             std::span<const Argument> arguments) {
    return Invoke(cls, name, descriptor, arguments, true);
}

Value JniRuntime::Call(Handle object, std::string_view name, std::string_view descriptor,
                       std::span<const Argument> arguments) {
    return Invoke(object, name, descriptor, arguments, false);
}

Value JniRuntime::Invoke(Handle target, std::string_view name, std::string_view descriptor,
                         std::span<const Argument> arguments, bool isStatic) {
    const MethodDescriptor method = ParseMethodDescriptor(descriptor);
    // The code below relies on this: it indexes method.parameters by argument position, and the
    // JNI "A" calls read each jvalue by the descriptor without checking it.
    CheckArguments(name, descriptor, method, arguments);
    JNIEnv* env = Env();
    Temporaries temporaries(env);
    const jobject object = Target(target, isStatic ? "a class" : "a call's object");
    jclass cls = static_cast<jclass>(object);
    if (!isStatic) {
        // An instance method is resolved on the object's runtime class, so inherited methods are
        // found, and each concrete class gets its own entry in _members.
        cls = temporaries.Keep(env->GetObjectClass(object));
    }
    const auto id = static_cast<jmethodID>(MemberId(
        env, cls, name, descriptor, isStatic ? MemberType::StaticMethod : MemberType::Method));

    std::vector<jvalue> values(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        jvalue& out = values[i];
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    out.z = v ? JNI_TRUE : JNI_FALSE;
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    // An int32_t may be declared as byte, char, short or int, and the union member
                    // written must be the declared one: with "(SI)V" and arguments 5 and 7, the
                    // first goes to s and the second to i.
                    switch (method.parameters[i][0]) {
                        case 'B':
                            out.b = static_cast<jbyte>(v);
                            break;
                        case 'C':
                            out.c = static_cast<jchar>(v);
                            break;
                        case 'S':
                            out.s = static_cast<jshort>(v);
                            break;
                        default:
                            out.i = v;
                    }
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    out.j = v;
                } else if constexpr (std::is_same_v<T, float>) {
                    out.f = v;
                } else if constexpr (std::is_same_v<T, double>) {
                    out.d = v;
                } else if constexpr (std::is_same_v<T, ObjectArgument>) {
                    out.l = static_cast<jobject>(v.handle);
                } else if constexpr (std::is_same_v<T, std::string_view>) {
                    // NewStringUTF reads up to a terminating zero, which a string_view need not
                    // have, hence the copy.
                    const std::string text(v);
                    // temporaries keeps the string alive until the call has finished, then deletes
                    // it, even if a later argument throws.
                    out.l = temporaries.Keep(env->NewStringUTF(text.c_str()));
                    ThrowIfPending(env);
                } else if constexpr (std::is_same_v<T, std::span<const int64_t>>) {
                    const jlongArray array =
                        temporaries.Keep(env->NewLongArray(static_cast<jsize>(v.size())));
                    ThrowIfPending(env);
                    // Java gets a copy: {0, 100, 50} becomes a new long[3], and whatever the
                    // method writes into it is not read back.
                    env->SetLongArrayRegion(array, 0, static_cast<jsize>(v.size()),
                                            reinterpret_cast<const jlong*>(v.data()));
                    ThrowIfPending(env);
                    out.l = array;
                } else if constexpr (std::is_same_v<T, std::span<const int32_t>>) {
                    const jintArray array =
                        temporaries.Keep(env->NewIntArray(static_cast<jsize>(v.size())));
                    ThrowIfPending(env);
                    env->SetIntArrayRegion(array, 0, static_cast<jsize>(v.size()),
                                           reinterpret_cast<const jint*>(v.data()));
                    ThrowIfPending(env);
                    out.l = array;
                }
            },
            arguments[i].Value());
    }

    const jvalue* args = values.data();
    Value result;
    // The macro keeps the ten near-identical Call<Type>Method(A) pairs in one readable table.
#define VORNIK_JNI_CALL(Type)                                 \
    (isStatic ? env->CallStatic##Type##MethodA(cls, id, args) \
              : env->Call##Type##MethodA(object, id, args))
    // For "([J[II)Landroid/os/VibrationEffect;" the result starts with 'L' and goes to default;
    // "V" leaves result as constructed, which Runtime::CallVoid expects to be std::monostate.
    switch (method.result[0]) {
        case 'V':
            if (isStatic) {
                env->CallStaticVoidMethodA(cls, id, args);
            } else {
                env->CallVoidMethodA(object, id, args);
            }
            break;
        case 'Z':
            result = VORNIK_JNI_CALL(Boolean) == JNI_TRUE;
            break;
        case 'B':
            result = static_cast<int32_t>(VORNIK_JNI_CALL(Byte));
            break;
        case 'C':
            result = static_cast<int32_t>(VORNIK_JNI_CALL(Char));
            break;
        case 'S':
            result = static_cast<int32_t>(VORNIK_JNI_CALL(Short));
            break;
        case 'I':
            result = static_cast<int32_t>(VORNIK_JNI_CALL(Int));
            break;
        case 'J':
            result = static_cast<int64_t>(VORNIK_JNI_CALL(Long));
            break;
        case 'F':
            result = static_cast<float>(VORNIK_JNI_CALL(Float));
            break;
        case 'D':
            result = static_cast<double>(VORNIK_JNI_CALL(Double));
            break;
        default:
            result = Local(VORNIK_JNI_CALL(Object));
            break;
    }
#undef VORNIK_JNI_CALL
    // After a Java exception the returned value means nothing, so this check must come before the
    // return.
    ThrowIfPending(env);
    return result;
}

}  // namespace vornik::java
