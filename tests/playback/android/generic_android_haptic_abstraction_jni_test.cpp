// The bridge through real JNI, against Java classes shaped like Android's (java/), on a JVM with
// -Xcheck:jni: the same behaviour table as on the simulated device, the Android signatures the
// bridge relies on, and Java errors crossing back with no reference left behind.

#include <gtest/gtest.h>

#include "platform/java/android_members.h"
#include "platform/java/descriptor.h"
#include "platform/java/jni_runtime.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "tests/platform/java/jvm.h"
#include "tests/playback/android/bridge_cases.h"

namespace vornik::bridge_test {
namespace {

namespace a = java::android;
// Dotted name of the Java class that carries the fake's controls; Configure, FailNext and
// TakeCalls each look it up through the runtime by this name.
constexpr std::string_view kFakeDevice = "com.vornik.fake.FakeDevice";

// Installs a real JNI runtime for each test and looks for leaks in three ways: a small local frame
// that -Xcheck:jni watches, the VM's own output, and the runtime's counts of live references.
class BridgeOverJni : public ::testing::Test {
  protected:
    void SetUp() override {
        // Throws away what earlier tests made the VM print, so the empty-output check in TearDown
        // speaks for this test alone.
        java::test::TakeVmOutput();
        // The bridge's state is static and outlives a fixture, so it is cleared before this test's
        // runtime goes in; the first Vibrate then has to initialise again.
        Bridge::Disconnect();
        java::SetJavaRuntime(&runtime);
        // Every step must clean up after itself; a leak over a case overflows this frame and
        // -Xcheck:jni says so.
        ASSERT_EQ(java::test::TestEnv()->PushLocalFrame(16), JNI_OK);
    }
    void TearDown() override {
        // Has to run while the runtime is still installed and alive: a connected bridge keeps two
        // global references, and the counts at the end expect them released.
        Bridge::Disconnect();
        // The cases set their own settings; the next one starts from the defaults.
        Bridge::LogLevel = Bridge::logLevel::Warning;
        Bridge::OnOffRendering = Bridge::onOffRendering::Threshold;
        Bridge::PulseMotor = {};
        Bridge::LogLevel = Bridge::logLevel::Warning;  // the cases set their own
        // The runtime is a member of the fixture, so the installed pointer is taken away before
        // the member is destroyed.
        java::SetJavaRuntime(nullptr);
        // Pairs with the PushLocalFrame in SetUp; nullptr because no reference is carried out to
        // the outer frame.
        java::test::TestEnv()->PopLocalFrame(nullptr);
        // Read after the disconnect and the pop, so that anything the VM prints about those steps
        // counts too.
        EXPECT_EQ(java::test::TakeVmOutput(), "");
        EXPECT_EQ(runtime.LiveLocalRefs(), 0u);
        EXPECT_EQ(runtime.LiveGlobalRefs(), 0u);
    }

    // Passes four fields of the profile to Java, in the order the descriptor demands: one int,
    // then three booleans. Effect ids set in a profile do not travel this way, so a test here sees
    // the ones the Java class declares.
    void Configure(const java::DeviceProfile& profile) {
        const java::Ref device = runtime.FindClass(kFakeDevice);
        runtime.CallStatic(
            device.Get(), "configure", "(IZZZ)V",
            std::vector<java::Argument>{profile.apiLevel, profile.activityPresent,
                                        profile.vibratorPresent, profile.amplitudeControl});
    }

    // Arms a single failure: the next call of the named member throws the given exception, and the
    // call after that goes through. The initialisation test shows both halves in its call log.
    void FailNext(const char* member, const char* exceptionClass, const char* message) {
        const java::Ref device = runtime.FindClass(kFakeDevice);
        runtime.CallStatic(device.Get(), "failNext",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                           std::vector<java::Argument>{member, exceptionClass, message});
    }

    // The Java side's call log since the last read.
    std::vector<std::string> TakeCalls() {
        const java::Ref device = runtime.FindClass(kFakeDevice);
        // Reading also empties the Java log, so a second call returns only what happened in
        // between.
        const java::Ref array =
            runtime.CallStaticObject(device.Get(), "takeCalls", "()[Ljava/lang/String;");
        JNIEnv* env = java::test::TestEnv();
        // The cast borrows the reference that array still owns, so strings must not be deleted
        // here.
        const auto strings = static_cast<jobjectArray>(array.Get());
        std::vector<std::string> calls;
        for (jsize i = 0; i < env->GetArrayLength(strings); ++i) {
            // These strings come straight from JNIEnv and have no owner, so each is deleted within
            // its round; otherwise a long call log would fill the 16-slot frame from SetUp.
            const auto text = static_cast<jstring>(env->GetObjectArrayElement(strings, i));
            const char* chars = env->GetStringUTFChars(text, nullptr);
            // Copies the characters before they are released on the next line.
            calls.emplace_back(chars);
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
        return calls;
    }

    java::JniRuntime runtime{java::test::TestVm(VORNIK_TEST_CLASSPATH)};
};

// Checks each member twice: the bridge's own table against the rows written out here, then the row
// against the Java class the JVM loads. Rows are matched by index, so they must stand in the same
// order as kMembers.
TEST_F(BridgeOverJni, EveryAndroidMemberTheBridgeUsesHasAndroidsSignature) {
    struct Row {
        std::string_view className, member, descriptor;
        bool isStatic, isField;
    };
    // As the Android SDK declares them.
    const Row android[] = {
        {"android.os.Build$VERSION", "SDK_INT", "I", true, true},
        {"com.vornik.showcase.ShowcasePlayer", "currentActivity", "Landroid/app/Activity;", true,
         true},
        {"android.app.Activity", "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;",
         false, false},
        {"android.os.VibrationEffect", "DEFAULT_AMPLITUDE", "I", true, true},
        {"android.os.VibrationEffect", "EFFECT_CLICK", "I", true, true},
        {"android.os.VibrationEffect", "EFFECT_DOUBLE_CLICK", "I", true, true},
        {"android.os.VibrationEffect", "EFFECT_HEAVY_CLICK", "I", true, true},
        {"android.os.VibrationEffect", "EFFECT_TICK", "I", true, true},
        {"android.os.VibrationEffect", "createWaveform", "([J[II)Landroid/os/VibrationEffect;",
         true, false},
        {"android.os.VibrationEffect", "createWaveform", "([JI)Landroid/os/VibrationEffect;", true,
         false},
        {"android.os.Vibrator", "hasVibrator", "()Z", false, false},
        {"android.os.Vibrator", "hasAmplitudeControl", "()Z", false, false},
        {"android.os.Vibrator", "cancel", "()V", false, false},
        {"android.os.Vibrator", "vibrate", "(J)V", false, false},
        {"android.os.Vibrator", "vibrate", "(Landroid/os/VibrationEffect;)V", false, false},
    };
    // Fatal on purpose: the loop runs to the size of kMembers and indexes both arrays, so a
    // shorter list here would be read past its end.
    ASSERT_EQ(std::size(android), a::kMembers.size());
    JNIEnv* env = java::test::TestEnv();
    for (size_t i = 0; i < a::kMembers.size(); ++i) {
        const Row& row = android[i];
        const a::Member& used = a::kMembers[i];
        SCOPED_TRACE(std::string(row.className) + "." + std::string(row.member) +
                     std::string(row.descriptor));
        EXPECT_EQ(used.className, row.className);
        EXPECT_EQ(used.name, row.member);
        EXPECT_EQ(used.descriptor, row.descriptor);
        EXPECT_EQ(used.isStatic, row.isStatic);
        EXPECT_EQ(used.isField, row.isField);

        // JNI wants slashes between packages, so android.os.Build$VERSION is looked up as
        // android/os/Build$VERSION.
        const jclass cls = env->FindClass(java::InternalClassName(row.className).c_str());
        ASSERT_NE(cls, nullptr);
        // JNI takes null-terminated C strings, which a string_view does not promise, hence the
        // copies.
        const std::string name(row.member);
        const std::string descriptor(row.descriptor);
        // Static and instance members, fields and methods have four separate lookups; the casts
        // bring their two id types to one, so a single null check serves all.
        const void* id =
            row.isField
                ? static_cast<const void*>(
                      row.isStatic ? env->GetStaticFieldID(cls, name.c_str(), descriptor.c_str())
                                   : env->GetFieldID(cls, name.c_str(), descriptor.c_str()))
                : static_cast<const void*>(
                      row.isStatic ? env->GetStaticMethodID(cls, name.c_str(), descriptor.c_str())
                                   : env->GetMethodID(cls, name.c_str(), descriptor.c_str()));
        // A failed lookup leaves a Java exception pending. It is noted and then cleared, because
        // the calls that follow, such as the next FindClass, may not be made with one pending.
        const bool missing = env->ExceptionCheck();
        env->ExceptionClear();
        EXPECT_FALSE(missing || id == nullptr) << "not found";
        // Fifteen rows would otherwise hold fifteen class references in a frame of sixteen.
        env->DeleteLocalRef(cls);
    }
}

class BridgeTableOverJni : public BridgeOverJni,
                           public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeTableOverJni, CallsAndLogLines) {
    const BridgeCase& c = GetParam();
    // Comes before the steps because the bridge reads the API level when it initialises, not on
    // every call.
    Configure(c.profile);
    const Outcome outcome = RunSteps(c);
    EXPECT_EQ(TakeCalls(), c.calls);
    EXPECT_EQ(outcome.log, c.log);
    EXPECT_EQ(outcome.answers, c.answers);
    // Left unchecked for cases that name no expected array.
    if (c.amplitudesAfter) {
        EXPECT_EQ(outcome.amplitudesAfter, c.amplitudesAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, BridgeTableOverJni, ::testing::ValuesIn(BridgeCases()),
                         [](const auto& info) { return CaseName(info.param); });

TEST_F(BridgeOverJni, AJavaErrorLeavesVibrateWithItsHandlesReleased) {
    Configure({.apiLevel = 30});
    // Four timings make 0 to 3 the valid repeat indexes, with -1 for none, so the 4 passed below
    // is the first one out of range.
    std::vector<int64_t> pattern = {0, 5, 0, 5};
    std::vector<int32_t> amplitudes = {9, 9, 9, 9};
    for (int i = 0; i < 20; ++i) {  // enough rounds to overflow the frame if anything leaked
        try {
            Bridge::Vibrate(pattern, amplitudes, 4, false);
            ADD_FAILURE() << "Vibrate did not throw";
        } catch (const java::JavaException& error) {
            EXPECT_EQ(error.ClassName(), "java.lang.IllegalArgumentException");
            EXPECT_EQ(error.Message(),
                      "repeat index must be within the bounds of the timings array "
                      "(timings.length=4, index=4)");
        }
        EXPECT_EQ(runtime.LiveLocalRefs(), 0u);
    }
    // This failure strikes later than the one above: createWaveform has succeeded, so the bridge
    // holds an effect when the exception arrives.
    FailNext("vibrate", "java.lang.SecurityException", "VIBRATE permission missing");
    try {
        Bridge::Vibrate(pattern, amplitudes, -1, false);
        ADD_FAILURE() << "Vibrate did not throw";
    } catch (const java::JavaException& error) {
        EXPECT_EQ(error.ClassName(), "java.lang.SecurityException");
        EXPECT_EQ(error.Message(), "VIBRATE permission missing");
    }
    EXPECT_EQ(runtime.LiveLocalRefs(), 0u) << "the effect is released on the way out";
    // The armed failure is used up, so this call shows that the bridge still plays after both
    // kinds of error.
    Bridge::Vibrate(pattern, amplitudes, -1, false);
    const std::vector<std::string> calls = TakeCalls();
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "vibrate(effect)");
}

TEST_F(BridgeOverJni, AFailedInitialisationReleasesItsHandlesAndIsRetried) {
    Configure({.apiLevel = 30});
    // getSystemService is called while the first Vibrate initialises, before there is a vibrator
    // to keep, which is why no global reference may remain after the throw.
    FailNext("getSystemService", "java.lang.SecurityException", "not allowed");
    std::vector<int64_t> pattern = {0, 5};
    EXPECT_THROW(Bridge::Vibrate(pattern, std::nullopt, -1, false), java::JavaException);
    EXPECT_EQ(runtime.LiveLocalRefs(), 0u);
    EXPECT_EQ(runtime.LiveGlobalRefs(), 0u);
    log::Capture capture;
    Bridge::Vibrate(pattern, std::nullopt, -1, false);
    EXPECT_TRUE(
        capture.Contains(log::Level::Info, "VORNIK_LOG ||| Vibration component initialized"));
    // The failed call is logged with its exception after "!!"; the second getSystemService proves
    // that the retry asked again.
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{
                  "getSystemService(\"vibrator\") !! java.lang.SecurityException: not allowed",
                  "getSystemService(\"vibrator\")", "hasVibrator()", "createWaveform([0,5],-1)",
                  "vibrate(effect)"}));
    // Read from the Java class during initialisation, as Configure sends no effect ids.
    EXPECT_EQ(Bridge::PredefinedEffect::EFFECT_HEAVY_CLICK, 5);
    EXPECT_EQ(runtime.LiveGlobalRefs(), 2u);  // the vibrator and VibrationEffect, kept
}

}  // namespace
}  // namespace vornik::bridge_test
