/*
 * Runs calls against the simulated device through the same class, method and signature constants
 * that its callers use, and checks that it answers as Android would. The fixture holds one device
 * and a settable time. A test picks a profile, looks up the vibrator or the effect class, makes
 * calls, then reads the outcome from the returned value, the exception, the call record or the
 * amplitude at a given time. The API level decides which classes and members exist, so the profile
 * has to be set before a lookup or call that depends on it.
 */
#include "platform/java/simulated_device.h"

#include <gtest/gtest.h>

#include "platform/java/android_members.h"
#include "platform/java/simulated_device_json.h"
#include "tests/platform/java/vibrator_lookup.h"

namespace vornik::java {
namespace {

namespace a = android;

// A device on a clock the test moves, with the classes a caller would look up.
class SimulatedDeviceTest : public ::testing::Test {
  protected:
    // The lambda reads the member through this each time the device asks for the time, so
    // assigning to now is enough to move the clock.
    SimulatedDevice device{DeviceProfile{}, [this] { return now; }};
    double now = 0;

    // The lookup itself makes two recorded calls, currentActivity and getSystemService, so in a
    // fresh device the caller's own calls start at index 2 of Calls().
    Ref Vibrator() { return testing::LookUpVibrator(device); }
};

// One row of the validation table. Whether amplitudes holds a value picks the overload, so an
// empty vector still means the overload with amplitudes, while nullopt means the one without.
struct WaveformCase {
    const char* name;
    std::vector<int64_t> timings;
    std::optional<std::vector<int32_t>> amplitudes;  // none: the timing-only overload
    int32_t repeat;
    const char* error;  // the IllegalArgumentException's message, or null when valid
    int32_t api = 33;   // the phone's level
};

TEST_F(SimulatedDeviceTest, CreateWaveformValidatesLikeAndroid) {
    // The wrapped values follow from keeping the low 32 bits: 3000000000 - 4294967296 =
    // -1294967296, which fails the sign check, and 4294967296 - 4294967296 = 0, which leaves no
    // non-zero timing. At API 30 the same two inputs are accepted.
    const WaveformCase cases[] = {
        {"valid", {0, 5, 0, 5}, std::vector<int32_t>{1, 255, -1, 0}, -1, nullptr},
        {"repeat inside", {0, 5}, std::nullopt, 1, nullptr},
        {"lengths differ",
         {0, 5, 0, 5},
         std::vector<int32_t>{1, 2, 3},
         -1,
         "timing and amplitude arrays must be of equal length (timings.length=4, "
         "amplitudes.length=3)"},
        {"all zero",
         {0, 0},
         std::nullopt,
         -1,
         "at least one timing must be non-zero (timings=[0, 0])"},
        {"empty",
         {},
         std::vector<int32_t>{},
         -1,
         "at least one timing must be non-zero (timings=[])"},
        {"negative", {5, -1}, std::nullopt, -1, "timings must all be >= 0 (timings=[5, -1])"},
        {"amplitude 256",
         {5, 5},
         std::vector<int32_t>{0, 256},
         -1,
         "amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255 (amplitudes=[0, 256])"},
        {"amplitude -2",
         {5},
         std::vector<int32_t>{-2},
         -1,
         "amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255 (amplitudes=[-2])"},
        {"repeat past the end",
         {0, 5},
         std::nullopt,
         2,
         "repeat index must be within the bounds of the timings array (timings.length=2, "
         "index=2)"},
        {"repeat below -1",
         {0, 5},
         std::vector<int32_t>{0, 9},
         -2,
         "repeat index must be within the bounds of the timings array (timings.length=2, "
         "index=-2)"},
        // From API 31 each timing is made a 32-bit int first; below, the long is checked as is.
        {"3000000000 wraps negative",
         {3000000000},
         std::nullopt,
         -1,
         "timings must all be >= 0 (timings=[-1294967296])"},
        {"4294967296 wraps to 0",
         {4294967296},
         std::vector<int32_t>{255},
         -1,
         "at least one timing must be non-zero (timings=[0])"},
        {"3000000000 on API 30", {3000000000}, std::nullopt, -1, nullptr, 30},
        {"4294967296 on API 30", {4294967296}, std::vector<int32_t>{255}, -1, nullptr, 30},
    };
    for (const WaveformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round, because the last rows use a different level from the rest and the
        // device is shared by the whole loop.
        device.SetProfile({.apiLevel = c.api});
        const Ref effectClass = device.FindClass(a::kVibrationEffectClass);
        // Wrapped in a lambda so that the valid and the failing branch make exactly the same call.
        // The returned reference is a temporary and is dropped at the end of the statement that
        // makes the call.
        const auto create = [&] {
            return c.amplitudes ? device.CallStaticObject(effectClass.Get(), a::kCreateWaveform,
                                                          a::kCreateWaveformWithAmplitudes,
                                                          {c.timings, *c.amplitudes, c.repeat})
                                : device.CallStaticObject(effectClass.Get(), a::kCreateWaveform,
                                                          a::kCreateWaveformTimingsOnly,
                                                          {c.timings, c.repeat});
        };
        if (c.error == nullptr) {
            EXPECT_TRUE(create());
            EXPECT_TRUE(device.Calls().back().thrown.empty());
            continue;
        }
        try {
            create();
            // Reached only if create() returned normally. ADD_FAILURE records the failure without
            // throwing, so the loop goes on to the next row.
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& error) {
            EXPECT_EQ(error.ClassName(), "java.lang.IllegalArgumentException");
            EXPECT_EQ(error.Message(), c.error);
            // The record joins class name and message with a colon, whereas the exception gives
            // them separately; both forms must agree.
            EXPECT_EQ(device.Calls().back().thrown,
                      std::string("java.lang.IllegalArgumentException: ") + c.error);
        }
    }
    // Covers the throwing rows as well: neither a rejected call nor the class looked up in each
    // round may leave a local reference behind.
    EXPECT_EQ(device.LiveLocalRefs(), 0u);
}

// Where Android logs and returns instead of throwing, the device does too: nothing plays, what
// was playing goes on, and the record says what was logged.
TEST_F(SimulatedDeviceTest, AZeroOneShotAndANullEffectAreLoggedNotThrown) {
    const Ref vibrator = Vibrator();
    // Starts a 40 ms vibration that the two rejected calls below must leave in place. The clock
    // never moves in this test, so it cannot simply run out.
    device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateMilliseconds, {int64_t{40}});
    ASSERT_TRUE(device.Playing());
    device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateMilliseconds, {int64_t{0}});
    EXPECT_EQ(device.Calls().back().logged,
              "Failed to create VibrationEffect: timing must be positive (timing=0)");
    EXPECT_TRUE(device.Calls().back().thrown.empty());
    device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateEffect, {ObjectArgument{nullptr}});
    EXPECT_EQ(device.Calls().back().logged, "effect must not be null");
    EXPECT_EQ(DeviceCallText(device.Calls().back()),
              "vibrate(null) (logged: effect must not be null)");
    ASSERT_TRUE(device.Playing());
    EXPECT_EQ(device.Playing()->timings, std::vector<int64_t>{40}) << "the earlier one plays on";
}

TEST_F(SimulatedDeviceTest, MembersExistOnlyFromTheirApiLevel) {
    // Gives the Java class name of the exception, or an empty string if nothing was thrown. Only
    // JavaException is caught, so any other C++ exception escapes and fails the test.
    const auto thrownBy = [](auto&& body) -> std::string {
        try {
            body();
        } catch (const JavaException& error) {
            return error.ClassName();
        }
        return "";
    };
    device.SetProfile({.apiLevel = 25});
    EXPECT_EQ(thrownBy([&] { device.FindClass(a::kVibrationEffectClass); }),
              "java.lang.NoClassDefFoundError");
    // At level 25 the vibrator itself can still be looked up; only the newer method on it is
    // missing.
    const Ref vibrator = Vibrator();
    EXPECT_EQ(thrownBy([&] {
                  device.CallBoolean(vibrator.Get(), a::kHasAmplitudeControl, a::kBooleanResult);
              }),
              "java.lang.NoSuchMethodError");

    device.SetProfile({.apiLevel = 28});
    const Ref effect = device.FindClass(a::kVibrationEffectClass);
    EXPECT_EQ(device.GetStaticInt(effect.Get(), a::kDefaultAmplitude), -1);
    EXPECT_EQ(thrownBy([&] { device.GetStaticInt(effect.Get(), a::kEffectClick); }),
              "java.lang.NoSuchFieldError");

    // The class reference taken at level 28 is kept in use here: membership is checked against the
    // current profile at each access, not fixed when the class was found.
    device.SetProfile({.apiLevel = 29});
    EXPECT_EQ(device.GetStaticInt(effect.Get(), a::kEffectHeavyClick), 5);
    EXPECT_EQ(device.GetStaticInt(effect.Get(), a::kEffectTick), 2);
    // A drifted signature is not Android's member.
    EXPECT_EQ(thrownBy([&] { device.CallVoid(vibrator.Get(), a::kVibrate, "(I)V", {5}); }),
              "java.lang.NoSuchMethodError");
    EXPECT_EQ(thrownBy([&] { device.GetStaticField(effect.Get(), a::kEffectTick, "J"); }),
              "java.lang.NoSuchFieldError");
    // An argument of the wrong kind is our mistake, not Java's.
    EXPECT_THROW(device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateMilliseconds, {200}),
                 std::invalid_argument);
}

TEST_F(SimulatedDeviceTest, RecordsEveryCallWithTimeArgumentsAndResultAndTellsListeners) {
    std::vector<std::string> heard;
    const auto id =
        device.AddListener([&](const DeviceCall& call) { heard.push_back(DeviceCallText(call)); });
    const Ref vibrator = Vibrator();
    now = 1.5;
    EXPECT_TRUE(device.CallBoolean(vibrator.Get(), a::kHasVibrator, a::kBooleanResult));
    device.SetProfile({.vibratorPresent = false});  // changed live, as the preview does
    EXPECT_FALSE(device.CallBoolean(vibrator.Get(), a::kHasVibrator, a::kBooleanResult));
    now = 2;
    // Arms a failure for the next call of that name only. The throwing call is still recorded and
    // still told to listeners, with the exception in its text.
    device.FailNextCall("cancel", "java.lang.SecurityException", "no permission");
    EXPECT_THROW(device.CallVoid(vibrator.Get(), a::kCancel, a::kNoArguments), JavaException);
    device.CallVoid(vibrator.Get(), a::kCancel, a::kNoArguments);  // fails only once
    // Removed before the last call, so the listener hears six calls while the device's own record
    // holds seven.
    device.RemoveListener(id);
    device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateMilliseconds, {int64_t{200}});

    const std::vector<std::string> expected = {
        "currentActivity -> android.app.Activity",
        "getSystemService(\"vibrator\")",
        "hasVibrator()",
        "hasVibrator()",
        "cancel() !! java.lang.SecurityException: no permission",
        "cancel()",
    };
    EXPECT_EQ(heard, expected);
    const auto& calls = device.Calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].time, 0);
    EXPECT_EQ(calls[2].time, 1.5);
    EXPECT_EQ(calls[2].result, CallValue(true));
    EXPECT_EQ(calls[3].result, CallValue(false));
    EXPECT_EQ(calls[4].time, 2);
    EXPECT_EQ(calls[6].className, "android.os.Vibrator");
    EXPECT_EQ(calls[6].descriptor, "(J)V");
    EXPECT_EQ(*calls[6].ArgumentAs<int64_t>(0), 200);
    EXPECT_EQ(DeviceCallJson(calls[6]).dump(), R"({"call":"vibrate","milliseconds":200})");
}

TEST_F(SimulatedDeviceTest, ReferencesAreCountedUntilTheirScopeEndsEvenWhenAJavaCallThrows) {
    device.SetProfile({.apiLevel = 30});
    {
        const Ref vibrator = Vibrator();
        const Ref global = device.NewGlobalRef(vibrator.Get());
        EXPECT_EQ(device.LiveGlobalRefs(), 1u);
        // The second call asks to repeat from index 9 of two timings and throws. Unwinding then
        // drops effect and effectClass, so only the vibrator is left in the local count; the
        // global reference is counted apart.
        try {
            const Ref effectClass = device.FindClass(a::kVibrationEffectClass);
            const Ref effect = device.CallStaticObject(effectClass.Get(), a::kCreateWaveform,
                                                       a::kCreateWaveformTimingsOnly,
                                                       {std::vector<int64_t>{0, 5}, -1});
            device.CallStaticObject(effectClass.Get(), a::kCreateWaveform,
                                    a::kCreateWaveformTimingsOnly, {std::vector<int64_t>{0, 5}, 9});
        } catch (const JavaException&) {
        }
        EXPECT_EQ(device.LiveLocalRefs(), 1u);  // the vibrator
    }
    EXPECT_EQ(device.LiveLocalRefs(), 0u);
    EXPECT_EQ(device.LiveGlobalRefs(), 0u);
    Ref released = device.FindClass(a::kVibratorClass);
    // A handle is only a value and does not keep the reference alive. After Reset() the copy must
    // be refused with std::logic_error rather than reach an object.
    const Handle stale = released.Get();
    released.Reset();
    EXPECT_THROW(device.CallVoid(stale, a::kCancel, a::kNoArguments), std::logic_error);
}

TEST_F(SimulatedDeviceTest, AmplitudeFollowsThePlayingWaveform) {
    const Ref vibrator = Vibrator();
    const Ref effectClass = device.FindClass(a::kVibrationEffectClass);
    // The signature must match the arguments given, since it selects the overload. The effect's
    // reference is dropped when the lambda returns, yet the waveform goes on playing.
    const auto play = [&](std::initializer_list<Argument> arguments, std::string_view signature) {
        const Ref effect =
            device.CallStaticObject(effectClass.Get(), a::kCreateWaveform, signature, arguments);
        device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateEffect, {effect});
    };
    now = 10;
    // Starting at 10 s, the steps cover 0-10 ms at 0, 10-30 ms at 100 and 30-60 ms at 200.
    // Repeating from index 1 makes 60-80 ms 100 again, so 65 ms reads 100 and the leading pause is
    // not replayed.
    play({std::vector<int64_t>{10, 20, 30}, std::vector<int32_t>{0, 100, 200}, 1},
         a::kCreateWaveformWithAmplitudes);
    EXPECT_EQ(device.AmplitudeAt(10.005), 0);
    EXPECT_EQ(device.AmplitudeAt(10.015), 100);
    EXPECT_EQ(device.AmplitudeAt(10.045), 200);
    EXPECT_EQ(device.AmplitudeAt(10.065), 100);  // looped back to index 1
    // The profile is applied when the amplitude is read, even for a waveform already playing:
    // without amplitude control the step of 100 comes out as full strength, 255.
    device.SetProfile({.amplitudeControl = false});
    EXPECT_EQ(device.AmplitudeAt(10.065), 255);

    // The clock still stands at 10, so this replaces the looping waveform and starts there: off
    // for 0-5 ms, on for 5-10 ms, and over by 11 ms because -1 means no repeat.
    play({std::vector<int64_t>{5, 5}, -1}, a::kCreateWaveformTimingsOnly);
    EXPECT_EQ(device.AmplitudeAt(10.002), 0);  // off first
    EXPECT_EQ(device.AmplitudeAt(10.007), 255);
    EXPECT_EQ(device.AmplitudeAt(10.011), 0);  // ended
    device.CallVoid(vibrator.Get(), a::kVibrate, a::kVibrateMilliseconds, {int64_t{200}});
    EXPECT_EQ(device.AmplitudeAt(10.1), 255);
    device.CallVoid(vibrator.Get(), a::kCancel, a::kNoArguments);
    EXPECT_FALSE(device.Playing());
    // The same instant read 255 before the cancel, so the answer depends on what is playing now
    // and not on what was playing then.
    EXPECT_EQ(device.AmplitudeAt(10.1), 0);
}

}  // namespace
}  // namespace vornik::java
