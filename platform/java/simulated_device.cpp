/*
 * Answers a vibration client's Java calls from memory, with numbered handles standing for counted
 * references to objects. FindClass gives class handles, static fields lead to the activity, and
 * Call takes it from there to the vibrator and its effects. Each supported member runs through
 * Recorded, which stamps the time, copies the arguments, throws an armed failure or runs the
 * member's body, then stores the call and tells the listeners. The profile is read at the time of
 * use, so a change also affects handles already given out.
 */
#include "platform/java/simulated_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/java/descriptor.h"

namespace vornik::java {
namespace {

namespace a = android;

constexpr std::string_view kIllegalArgument = "java.lang.IllegalArgumentException";
constexpr std::string_view kNullPointer = "java.lang.NullPointerException";

template <class T>
std::string JavaArrayText(std::span<const T> values) {  // as java.util.Arrays.toString
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    return text + "]";
}

JavaException IllegalArgument(std::string message) {
    return JavaException(std::string(kIllegalArgument), std::move(message));
}

// Nothing here dereferences a handle; it only carries the reference id. Ids start at 1, so null
// stays free to mean a Java null.
Handle ToHandle(uint64_t id) {
    return reinterpret_cast<Handle>(static_cast<uintptr_t>(id));
}
uint64_t FromHandle(Handle handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

// A long[] or int[] argument: the values, or nullopt for null.
template <class T>
std::optional<std::span<const T>> ArrayArgument(const Argument& argument) {
    if (const auto* values = std::get_if<std::span<const T>>(&argument.Value())) {
        return *values;
    }
    // A Java null arrives as an object argument with a null handle. An empty array is a span of
    // size 0 and has already been returned above.
    if (const auto* object = std::get_if<ObjectArgument>(&argument.Value());
        object != nullptr && object->handle == nullptr) {
        return std::nullopt;
    }
    throw std::logic_error("the simulated device takes arrays as values, not as Java objects");
}

}  // namespace

SimulatedDevice::SimulatedDevice(DeviceProfile profile, Clock clock)
    : _profile(profile), _clock(std::move(clock)) {
    if (!_clock) {
        SetClock({});
    }
    // Both objects exist whatever the profile says, so a later SetProfile can show or hide the
    // activity without rebuilding anything.
    _activity = Permanent(Type::Activity, std::string(a::kActivityClass));
    _vibrator = Permanent(Type::Vibrator, std::string(a::kVibratorClass));
}

SimulatedDevice::~SimulatedDevice() = default;

// An empty clock starts the built-in one again from zero. Times already stored, including the
// start of a running vibration, are not converted to the new clock.
void SimulatedDevice::SetClock(Clock clock) {
    if (clock) {
        _clock = std::move(clock);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    _clock = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
}

// Ids are not reused, so an old id cannot remove a newer listener. The map is ordered by id, so
// listeners are called in the order they were added.
SimulatedDevice::ListenerId SimulatedDevice::AddListener(Listener listener) {
    const ListenerId id = _nextListener++;
    _listeners.emplace(id, std::move(listener));
    return id;
}

void SimulatedDevice::RemoveListener(ListenerId id) {
    _listeners.erase(id);
}

// Only one failure is held: arming a second replaces the first. It waits until Recorded meets the
// member name, so a use that ends in NoSuchMethodError does not spend it.
void SimulatedDevice::FailNextCall(std::string member, std::string exceptionClass,
                                   std::string message) {
    _failure = Failure{std::move(member), std::move(exceptionClass), std::move(message)};
}

int32_t SimulatedDevice::AmplitudeAt(double time) const {
    return _playing ? AmplitudeOf(*_playing, _profile, time) : 0;
}

// Finds the current step by subtracting step lengths, first over the whole waveform, then over its
// loop. With timings {0, 100, 50}, amplitudes {0, 200, 0} and repeat 1, a time 330 ms after the
// start leaves 180 after the first pass and 30 after the modulo by 150. That falls in step 1:
// amplitude 200, or 255 without amplitude control.
int32_t AmplitudeOf(const Vibration& v, const DeviceProfile& profile, double time) {
    if (!profile.vibratorPresent) {
        return 0;
    }
    const auto amplitude = [&](size_t i) -> int32_t {
        const int32_t value = i < v.amplitudes.size() ? v.amplitudes[i] : 0;
        // The default marker must be caught before the clamp, which would turn -1 into 0 and
        // silence the step. A 0 stays a pause even without amplitude control.
        if (value == a::kAndroidDefaultAmplitude || (value > 0 && !profile.amplitudeControl)) {
            return 255;
        }
        return std::clamp(value, 0, 255);
    };
    double at = (time - v.startTime) * 1000.0;
    if (at < 0) {
        return 0;
    }
    const size_t n = v.timings.size();
    for (size_t i = 0; i < n; ++i) {
        // The comparison is strict, so a zero-length step is never chosen, and at exactly 100 ms
        // timings {100, 50} are already in step 1.
        if (at < static_cast<double>(v.timings[i])) {
            return amplitude(i);
        }
        at -= static_cast<double>(v.timings[i]);
    }
    if (v.repeat < 0 || static_cast<size_t>(v.repeat) >= n) {
        return 0;
    }
    const double loop = static_cast<double>(
        std::accumulate(v.timings.begin() + v.repeat, v.timings.end(), int64_t{0}));
    // CreateWaveform accepts a loop of zero-length steps, such as timings {100, 0} with repeat 1.
    // The modulo below would then give NaN, so such a loop counts as still.
    if (loop <= 0) {
        return 0;
    }
    at = std::fmod(at, loop);
    for (size_t i = static_cast<size_t>(v.repeat); i < n; ++i) {
        if (at < static_cast<double>(v.timings[i])) {
            return amplitude(i);
        }
        at -= static_cast<double>(v.timings[i]);
    }
    return 0;
}

size_t SimulatedDevice::LiveLocalRefs() const {
    return static_cast<size_t>(std::count_if(_refs.begin(), _refs.end(), [](const auto& entry) {
        return entry.second.kind == RefKind::Local;
    }));
}

size_t SimulatedDevice::LiveGlobalRefs() const {
    return _refs.size() - LiveLocalRefs();
}

// The permanent flag keeps the object when its count falls to zero, so the ids in _activity,
// _vibrator and _classes stay valid while no handle exists.
uint64_t SimulatedDevice::Permanent(Type type, std::string className) {
    return NewObject(Object{type, std::move(className), {}, true, 0});
}

uint64_t SimulatedDevice::NewObject(Object object) {
    const uint64_t id = _nextObject++;
    _objects.emplace(id, std::move(object));
    return id;
}

// Each request gets its own handle, even for the same object. Every entry in _refs accounts for
// one unit of the object's count, a balance DeleteRef must keep.
Ref SimulatedDevice::NewRef(uint64_t object, RefKind kind) {
    const uint64_t id = _nextRef++;
    _refs.emplace(id, RefEntry{object, kind});
    ++_objects.at(object).refs;
    return Ref(*this, ToHandle(id), kind);
}

// Drops one reference and, with the last, the object itself unless it is permanent. An unknown or
// already released handle is ignored, as a noexcept function cannot report it.
void SimulatedDevice::DeleteRef(Handle handle, RefKind) noexcept {
    const auto found = _refs.find(FromHandle(handle));
    if (found == _refs.end()) {
        return;
    }
    const uint64_t objectId = found->second.object;
    _refs.erase(found);
    const auto object = _objects.find(objectId);
    if (object != _objects.end() && --object->second.refs == 0 && !object->second.permanent) {
        _objects.erase(object);
    }
}

// Reference ids are not reused, so a handle kept after its release is caught here instead of
// reaching a newer object. The logic_error marks a mistake of the calling program, as opposed to a
// Java exception.
uint64_t SimulatedDevice::ObjectOf(Handle handle) {
    if (handle == nullptr) {
        throw std::logic_error("a null Java handle where an object is needed");
    }
    const auto found = _refs.find(FromHandle(handle));
    if (found == _refs.end()) {
        throw std::logic_error("a Java handle that was released or made by another runtime");
    }
    return found->second.object;
}

SimulatedDevice::Object& SimulatedDevice::Resolve(Handle handle) {
    return _objects.at(ObjectOf(handle));
}

const std::string& SimulatedDevice::ClassOf(Handle handle) {
    return Resolve(handle).className;
}

bool SimulatedDevice::ClassExists(const std::string& name) const {
    if (name == a::kVibrationEffectClass) {
        return _profile.apiLevel >= a::kVibrationEffectApi;
    }
    return name == a::kBuildVersionClass || name == a::kPlayerClass || name == a::kActivityClass ||
           name == a::kContextClass || name == a::kVibratorClass || name == "java.lang.Object" ||
           name == "java.lang.String";
}

// The class object is made once and shared, while each lookup returns a new local reference.
// Existence is checked before the cache, so a class found earlier is refused once the profile
// drops below its level. Lookups are not recorded.
Ref SimulatedDevice::FindClass(std::string_view name) {
    const std::string binary = BinaryClassName(name);
    if (!ClassExists(binary)) {
        throw JavaException("java.lang.NoClassDefFoundError", InternalClassName(name));
    }
    auto found = _classes.find(binary);
    if (found == _classes.end()) {
        found = _classes.emplace(binary, Permanent(Type::Class, binary)).first;
    }
    return NewRef(found->second, RefKind::Local);
}

// Strings and arrays arrive as views of the caller's memory, which may be gone when the record is
// read, so they are copied. An object is reduced to its class name, empty for null, so the record
// keeps no reference alive.
CallValue SimulatedDevice::Describe(const Argument& argument) {
    return std::visit(
        [this](const auto& value) -> CallValue {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, ObjectArgument>) {
                if (value.handle == nullptr) {
                    return ObjectValue{};
                }
                return ObjectValue{ClassOf(value.handle)};
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(value);
            } else if constexpr (std::is_same_v<T, std::span<const int64_t>> ||
                                 std::is_same_v<T, std::span<const int32_t>>) {
                return std::vector<typename T::value_type>(value.begin(), value.end());
            } else {
                return value;
            }
        },
        argument.Value());
}

// A JavaException from body is recorded and passed on; other exceptions leave no record. Arguments
// are described before body runs, so a released handle among them ends the call before it has any
// effect.
template <class Body>
Value SimulatedDevice::Recorded(DeviceCall call, std::span<const Argument> arguments, Body&& body) {
    call.time = _clock();
    for (const Argument& argument : arguments) {
        call.arguments.push_back(Describe(argument));
    }
    if (_failure && _failure->member == call.member) {
        // The failure is cleared before it is thrown, so it strikes once. Body does not run on
        // this path: a failed cancel leaves the vibration playing.
        const JavaException failure(std::move(_failure->exceptionClass),
                                    std::move(_failure->message));
        _failure.reset();
        call.thrown = failure.what();
        Record(std::move(call));
        throw failure;
    }
    try {
        Value value = body();
        // Taking the text also empties _logged, so the next call does not inherit it.
        call.logged = std::exchange(_logged, {});
        std::visit(
            [&](const auto& result) {
                using T = std::decay_t<decltype(result)>;
                if constexpr (std::is_same_v<T, Ref>) {
                    call.result = result ? CallValue(ObjectValue{ClassOf(result.Get())})
                                         : CallValue(ObjectValue{});
                } else {
                    call.result = result;
                }
            },
            value);
        Record(std::move(call));
        return value;
    } catch (const JavaException& error) {
        call.thrown = error.what();
        Record(std::move(call));
        throw;
    }
}

void SimulatedDevice::Record(DeviceCall call) {
    _calls.push_back(std::move(call));
    const DeviceCall& recorded = _calls.back();
    std::vector<Listener> listeners;
    // Copied so that a listener may add or remove listeners without upsetting the loop. One
    // removed meanwhile still hears of this call; one added waits for the next.
    for (const auto& [id, listener] : _listeners) {
        listeners.push_back(listener);
    }
    for (const Listener& listener : listeners) {
        try {
            listener(recorded);
        } catch (...) {
            // A broken preview must not change what the program sees of the phone.
        }
    }
}

Value SimulatedDevice::GetStaticField(Handle cls, std::string_view name,
                                      std::string_view descriptor) {
    CheckTypeDescriptor(descriptor);
    const Object& target = Resolve(cls);
    // An activity object carries the same className as its class, so only the type tells the two
    // apart.
    if (target.type != Type::Class) {
        throw std::logic_error("GetStaticField needs a class handle");
    }
    DeviceCall call{0,
                    target.className,
                    std::string(name),
                    std::string(descriptor),
                    MemberKind::StaticField,
                    {},
                    {},
                    {},
                    {}};
    return StaticField(target.className, name, descriptor, call);
}

// Class, name and descriptor must all match. A field the API level lacks ends in the same
// NoSuchFieldError as an unknown one, and neither is recorded.
Value SimulatedDevice::StaticField(const std::string& cls, std::string_view name,
                                   std::string_view descriptor, DeviceCall& call) {
    const auto is = [&](std::string_view c, std::string_view n, std::string_view d) {
        return cls == c && name == n && descriptor == d;
    };
    const bool predefined = _profile.apiLevel >= a::kPredefinedEffectApi;
    const std::pair<std::string_view, int32_t DeviceProfile::*> effects[] = {
        {a::kEffectClick, &DeviceProfile::effectClick},
        {a::kEffectDoubleClick, &DeviceProfile::effectDoubleClick},
        {a::kEffectHeavyClick, &DeviceProfile::effectHeavyClick},
        {a::kEffectTick, &DeviceProfile::effectTick},
    };
    if (is(a::kBuildVersionClass, a::kSdkInt, "I")) {
        return Recorded(call, {}, [&] { return Value(_profile.apiLevel); });
    }
    if (is(a::kPlayerClass, a::kCurrentActivity, a::kCurrentActivityType)) {
        return Recorded(call, {}, [&] {
            return _profile.activityPresent ? Value(NewRef(_activity, RefKind::Local))
                                            : Value(Ref());
        });
    }
    if (is(a::kVibrationEffectClass, a::kDefaultAmplitude, "I")) {
        return Recorded(call, {}, [&] { return Value(_profile.defaultAmplitude); });
    }
    for (const auto& [field, member] : effects) {
        if (predefined && is(a::kVibrationEffectClass, field, "I")) {
            return Recorded(call, {}, [&, member = member] { return Value(_profile.*member); });
        }
    }
    throw JavaException("java.lang.NoSuchFieldError", std::string(name));
}

Value SimulatedDevice::CallStatic(Handle cls, std::string_view name, std::string_view descriptor,
                                  std::span<const Argument> arguments) {
    // The member bodies index and unpack arguments without checks of their own, so the arguments
    // have to be matched to the descriptor first.
    CheckArguments(name, descriptor, ParseMethodDescriptor(descriptor), arguments);
    const Object& target = Resolve(cls);
    if (target.type != Type::Class) {
        throw std::logic_error("CallStatic needs a class handle");
    }
    DeviceCall call{0,
                    target.className,
                    std::string(name),
                    std::string(descriptor),
                    MemberKind::StaticMethod,
                    {},
                    {},
                    {},
                    {}};
    return StaticMethod(target.className, name, descriptor, arguments, call);
}

Value SimulatedDevice::StaticMethod(const std::string& cls, std::string_view name,
                                    std::string_view descriptor,
                                    std::span<const Argument> arguments, DeviceCall& call) {
    if (cls == a::kVibrationEffectClass && name == a::kCreateWaveform) {
        if (descriptor == a::kCreateWaveformWithAmplitudes) {
            return Recorded(call, arguments,
                            [&] { return Value(CreateWaveform(arguments, true)); });
        }
        if (descriptor == a::kCreateWaveformTimingsOnly) {
            return Recorded(call, arguments,
                            [&] { return Value(CreateWaveform(arguments, false)); });
        }
    }
    throw JavaException("java.lang.NoSuchMethodError", std::string(name));
}

// Builds the waveform first and validates it afterwards, so both overloads share the checks. Their
// order decides which message a doubly wrong call gets: timings {-5} with two amplitudes reports
// the lengths, not the negative timing.
Ref SimulatedDevice::CreateWaveform(std::span<const Argument> arguments, bool withAmplitudes) {
    const auto timings = ArrayArgument<int64_t>(arguments[0]);
    if (!timings) {
        throw JavaException(std::string(kNullPointer), "timings must not be null");
    }
    Vibration waveform;
    waveform.timings.assign(timings->begin(), timings->end());
    // Wrapping comes before the checks, so they judge the wrapped values: 3000000000 becomes
    // -1294967296 and is rejected as negative, while 4294967296 becomes 0 and passes if another
    // timing is non-zero.
    if (_profile.apiLevel >= a::kIntTimingsApi) {
        // Wrapped as Java's (int) cast does: 3000000000 turns negative, 4294967296 turns 0.
        for (int64_t& timing : waveform.timings) {
            timing = static_cast<int32_t>(timing);
        }
    }
    if (withAmplitudes) {
        const auto amplitudes = ArrayArgument<int32_t>(arguments[1]);
        if (!amplitudes) {
            throw JavaException(std::string(kNullPointer), "amplitudes must not be null");
        }
        waveform.amplitudes.assign(amplitudes->begin(), amplitudes->end());
    } else {
        // The timing-only form alternates off and on steps, starting with off.
        for (size_t i = 0; i < waveform.timings.size(); ++i) {
            // Timings {0, 100, 50} get {0, default, 0}: start at once, vibrate for 100 ms, rest
            // for 50 ms.
            waveform.amplitudes.push_back(i % 2 == 0 ? 0 : a::kAndroidDefaultAmplitude);
        }
    }
    waveform.repeat = std::get<int32_t>(arguments[withAmplitudes ? 2 : 1].Value());

    const std::span<const int64_t> t(waveform.timings);
    const std::span<const int32_t> amps(waveform.amplitudes);
    if (t.size() != amps.size()) {
        throw IllegalArgument(
            "timing and amplitude arrays must be of equal length (timings.length=" +
            std::to_string(t.size()) + ", amplitudes.length=" + std::to_string(amps.size()) + ")");
    }
    // none_of is true for an empty range, so empty timings are rejected here too.
    if (std::none_of(t.begin(), t.end(), [](int64_t v) { return v != 0; })) {
        throw IllegalArgument("at least one timing must be non-zero (timings=" + JavaArrayText(t) +
                              ")");
    }
    if (std::any_of(t.begin(), t.end(), [](int64_t v) { return v < 0; })) {
        throw IllegalArgument("timings must all be >= 0 (timings=" + JavaArrayText(t) + ")");
    }
    if (std::any_of(amps.begin(), amps.end(), [](int32_t v) {
            return v != a::kAndroidDefaultAmplitude && (v < 0 || v > 255);
        })) {
        throw IllegalArgument(
            "amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255 (amplitudes=" +
            JavaArrayText(amps) + ")");
    }
    // Three steps allow -1 to 2. The size is cast to a signed type because -1 compared with a
    // size_t would turn huge and be rejected.
    if (waveform.repeat < -1 || waveform.repeat >= static_cast<int64_t>(t.size())) {
        throw IllegalArgument(
            "repeat index must be within the bounds of the timings array (timings.length=" +
            std::to_string(t.size()) + ", index=" + std::to_string(waveform.repeat) + ")");
    }
    return NewRef(NewObject(Object{Type::Effect, std::string(a::kVibrationEffectClass),
                                   std::move(waveform), false, 0}),
                  RefKind::Local);
}

Value SimulatedDevice::Call(Handle object, std::string_view name, std::string_view descriptor,
                            std::span<const Argument> arguments) {
    CheckArguments(name, descriptor, ParseMethodDescriptor(descriptor), arguments);
    Object& target = Resolve(object);
    DeviceCall call{0,
                    target.className,
                    std::string(name),
                    std::string(descriptor),
                    MemberKind::Method,
                    {},
                    {},
                    {},
                    {}};
    return Method(target, name, descriptor, arguments, call);
}

// Members are matched by object type, name and descriptor, and those that came with effects also
// need the API level. Otherwise the call falls through to NoSuchMethodError, unrecorded.
Value SimulatedDevice::Method(Object& target, std::string_view name, std::string_view descriptor,
                              std::span<const Argument> arguments, DeviceCall& call) {
    const bool effects = _profile.apiLevel >= a::kVibrationEffectApi;
    if (target.type == Type::Activity && name == a::kGetSystemService &&
        descriptor == a::kGetSystemServiceSignature) {
        return Recorded(call, arguments, [&] {
            // A null name is an object argument, not a string, so get_if yields nullptr and the
            // answer is null, as for any service but the vibrator.
            const auto* service = std::get_if<std::string_view>(&arguments[0].Value());
            return service != nullptr && *service == a::kVibratorService
                       ? Value(NewRef(_vibrator, RefKind::Local))
                       : Value(Ref());
        });
    }
    if (target.type == Type::Vibrator) {
        if (name == a::kHasVibrator && descriptor == a::kBooleanResult) {
            return Recorded(call, arguments, [&] { return Value(_profile.vibratorPresent); });
        }
        if (effects && name == a::kHasAmplitudeControl && descriptor == a::kBooleanResult) {
            return Recorded(call, arguments, [&] {
                return Value(_profile.vibratorPresent && _profile.amplitudeControl);
            });
        }
        if (name == a::kCancel && descriptor == a::kNoArguments) {
            return Recorded(call, arguments, [&] {
                _playing.reset();
                return Value();
            });
        }
        if (name == a::kVibrate && descriptor == a::kVibrateMilliseconds) {
            return Recorded(call, arguments, [&] {
                const int64_t milliseconds = std::get<int64_t>(arguments[0].Value());
                // A rejected length leaves the current vibration playing. Below the effect level
                // the length is stored instead, and AmplitudeOf gives 0 for it because such a step
                // covers no time.
                if (effects && milliseconds <= 0) {
                    // Android catches the one-shot's rejection, logs it and plays nothing.
                    _logged =
                        "Failed to create VibrationEffect: timing must be positive "
                        "(timing=" +
                        std::to_string(milliseconds) + ")";
                    return Value();
                }
                _playing = Vibration{_clock(), {milliseconds}, {a::kAndroidDefaultAmplitude}, -1};
                return Value();
            });
        }
        if (effects && name == a::kVibrate && descriptor == a::kVibrateEffect) {
            return Recorded(call, arguments, [&] {
                const Handle effect = std::get<ObjectArgument>(arguments[0].Value()).handle;
                if (effect == nullptr) {
                    _logged = "effect must not be null";  // logged by Android, not thrown
                    return Value();
                }
                const Object& played = Resolve(effect);
                if (played.type != Type::Effect) {
                    throw std::logic_error("vibrate(VibrationEffect) given a " + played.className);
                }
                // The waveform is copied, so it plays on after the effect is released, and the
                // same effect can be played again with a new start time.
                _playing = played.effect;
                _playing->startTime = _clock();
                return Value();
            });
        }
    }
    throw JavaException("java.lang.NoSuchMethodError", std::string(name));
}

// The new reference counts on its own, so the object outlives the handle passed in, which the
// caller must still release.
Ref SimulatedDevice::NewGlobalRef(Handle object) {
    if (object == nullptr) {
        return Ref();
    }
    return NewRef(ObjectOf(object), RefKind::Global);
}

}  // namespace vornik::java
