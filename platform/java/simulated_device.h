#pragma once

// An Android phone in memory, behind the same runtime interface as JNI. It knows the Android
// members of android_members.h and nothing else, answers them from a profile that may change at
// any time, validates arguments the way Android does (throwing Android's exceptions as
// JavaException), and records every member used with its arguments and the time. The desktop
// preview draws the record and the vibration as it plays; the tests and the haptics tool read
// them.
//
// Classes the device does not have at the profile's API level (VibrationEffect below 26) cannot be
// found, and members added later (the predefined effect ids below 29) are missing, as on a phone
// of that level. Handles are reference numbers: each Ref is counted until released, so tests can
// see a leaked temporary (LiveLocalRefs).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/device_call.h"
#include "platform/java/device_profile.h"
#include "platform/java/runtime.h"

namespace vornik::java {

// What the vibrator plays: a waveform as VibrationEffect holds it (a one-shot `vibrate(ms)` is a
// single step at the default amplitude).
struct Vibration {
    double startTime = 0;             // seconds, on the device's clock
    std::vector<int64_t> timings;     // milliseconds per step
    std::vector<int32_t> amplitudes;  // per step, 0..255 or -1 for the default amplitude
    int32_t repeat = -1;              // index the waveform loops back to, -1 for none
};

// The vibrator's amplitude while playing `vibration` on a phone of `profile`, at a time on the
// device's clock: 0..255, 0 when still. Without amplitude control every non-zero step plays at
// full strength.
int32_t AmplitudeOf(const Vibration& vibration, const DeviceProfile& profile, double time);

class SimulatedDevice final : public Runtime {
  public:
    using Clock = std::function<double()>;  // seconds
    using Listener = std::function<void(const DeviceCall&)>;
    using ListenerId = uint64_t;

    // The clock defaults to seconds of steady time since construction.
    explicit SimulatedDevice(DeviceProfile profile = {}, Clock clock = {});
    ~SimulatedDevice() override;

    const DeviceProfile& Profile() const { return _profile; }
    void SetProfile(const DeviceProfile& profile) { _profile = profile; }
    void SetClock(Clock clock);

    // Every member used, in order. Listeners hear of each call right after it is recorded, thrown
    // ones included; a listener that throws is ignored.
    const std::vector<DeviceCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);

    // Makes the next use of the member named member (any class, any overload) throw exceptionClass
    // with message instead of running, as a phone might: a SecurityException from
    // getSystemService, say.
    void FailNextCall(std::string member, std::string exceptionClass, std::string message);

    // The vibration started last, unless cancelled; it may have ended already.
    const std::optional<Vibration>& Playing() const { return _playing; }
    // The vibrator's amplitude at a time on the device's clock: 0..255, 0 when still. A device
    // without amplitude control plays every non-zero step at full strength.
    int32_t AmplitudeAt(double time) const;

    size_t LiveLocalRefs() const;
    size_t LiveGlobalRefs() const;

    Ref FindClass(std::string_view name) override;
    Value GetStaticField(Handle cls, std::string_view name, std::string_view descriptor) override;
    Value CallStatic(Handle cls, std::string_view name, std::string_view descriptor,
                     std::span<const Argument> arguments) override;
    Value Call(Handle object, std::string_view name, std::string_view descriptor,
               std::span<const Argument> arguments) override;
    Ref NewGlobalRef(Handle object) override;
    void DeleteRef(Handle handle, RefKind kind) noexcept override;

  private:
    enum class Type { Class, Activity, Vibrator, Effect };
    struct Object {
        Type type = Type::Class;
        std::string className;   // binary name of the object's class, or the class it stands for
        Vibration effect;        // for Type::Effect
        bool permanent = false;  // classes and services live as long as the device
        size_t refs = 0;
    };
    struct RefEntry {
        uint64_t object = 0;
        RefKind kind = RefKind::Local;
    };
    struct Failure {
        std::string member, exceptionClass, message;
    };

    uint64_t Permanent(Type type, std::string className);
    uint64_t NewObject(Object object);
    Ref NewRef(uint64_t object, RefKind kind);
    Object& Resolve(Handle handle);
    uint64_t ObjectOf(Handle handle);
    const std::string& ClassOf(Handle handle);
    bool ClassExists(const std::string& binaryName) const;
    CallValue Describe(const Argument& argument);

    Value StaticField(const std::string& cls, std::string_view name, std::string_view descriptor,
                      DeviceCall& call);
    Value StaticMethod(const std::string& cls, std::string_view name, std::string_view descriptor,
                       std::span<const Argument> arguments, DeviceCall& call);
    Value Method(Object& target, std::string_view name, std::string_view descriptor,
                 std::span<const Argument> arguments, DeviceCall& call);
    Ref CreateWaveform(std::span<const Argument> arguments, bool withAmplitudes);

    // Runs body as one recorded call: fills in time and arguments, records the result or the
    // exception, notifies listeners.
    template <class Body>
    Value Recorded(DeviceCall call, std::span<const Argument> arguments, Body&& body);
    void Record(DeviceCall call);

    DeviceProfile _profile;
    Clock _clock;
    std::vector<DeviceCall> _calls;
    std::map<ListenerId, Listener> _listeners;
    ListenerId _nextListener = 1;
    std::optional<Failure> _failure;
    std::optional<Vibration> _playing;
    // What the running call's body logged instead of acting; moved into its record.
    std::string _logged;

    std::map<uint64_t, Object> _objects;
    std::map<uint64_t, RefEntry> _refs;
    std::map<std::string, uint64_t> _classes;  // binary name -> class object
    uint64_t _nextObject = 1;
    uint64_t _nextRef = 1;
    uint64_t _activity = 0;
    uint64_t _vibrator = 0;
};

}  // namespace vornik::java
