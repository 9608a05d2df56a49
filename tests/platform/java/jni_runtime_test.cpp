/*
 * Checks JniRuntime against a real Java VM with the probe class on its classpath, so descriptors,
 * argument arrays and exceptions go through actual JNI. The fixture empties the captured VM output
 * before each test and afterwards requires silence, no live local references and no pending
 * exception, so a test body has to release its Refs before it returns. ThrownBy turns a Java
 * exception into a value whose class and message can be compared. The last two tests open raw
 * local frames: one to show that calls leave no temporaries behind, the other to show that the
 * checker's warnings really arrive.
 */
#include "platform/java/jni_runtime.h"

#include <gtest/gtest.h>

#include "tests/platform/java/jvm.h"

namespace vornik::java {
namespace {

constexpr std::string_view kProbe = "com.vornik.probe.Probe";

// Every test runs on the process's VM; whatever -Xcheck:jni prints fails the test.
class JniRuntimeTest : public ::testing::Test {
  protected:
    // The runtime member is constructed before SetUp runs, so text printed while the VM starts is
    // dropped here and not charged to the first test.
    void SetUp() override { test::TakeVmOutput(); }
    void TearDown() override {
        EXPECT_EQ(test::TakeVmOutput(), "");
        // The test body's locals are already destroyed at this point, so a reference still counted
        // here has outlived its scope.
        EXPECT_EQ(runtime.LiveLocalRefs(), 0u);
        EXPECT_FALSE(test::TestEnv()->ExceptionCheck());
    }
    JniRuntime runtime{test::TestVm(VORNIK_TEST_CLASSPATH)};
};

// Runs body and returns a copy of the JavaException it threw. If nothing is thrown, the
// placeholder class name makes the caller's comparison fail with readable text. Other exception
// types pass through.
JavaException ThrownBy(const std::function<void()>& body) {
    try {
        body();
    } catch (const JavaException& error) {
        return error;
    }
    return JavaException("(nothing thrown)", "");
}

TEST_F(JniRuntimeTest, ReadsStaticFieldsAndCallsMethodsOfEveryShape) {
    const Ref probe = runtime.FindClass(kProbe);
    EXPECT_EQ(runtime.GetStaticInt(probe.Get(), "COUNT"), 7);
    // 2^40 does not fit in 32 bits, so a long cut to an int on the way would fail here.
    EXPECT_EQ(std::get<int64_t>(runtime.GetStaticField(probe.Get(), "BIG", "J")), int64_t{1} << 40);
    EXPECT_EQ(std::get<bool>(runtime.GetStaticField(probe.Get(), "FLAG", "Z")), true);
    EXPECT_EQ(std::get<double>(runtime.GetStaticField(probe.Get(), "RATIO", "D")), 0.5);
    EXPECT_TRUE(runtime.GetStaticObject(probe.Get(), "NAME", "Ljava/lang/String;"));
    // A null static field comes back as a Ref that tests false, not as an error.
    EXPECT_FALSE(runtime.GetStaticObject(probe.Get(), "NOBODY", "Lcom/vornik/probe/Probe;"));

    const std::vector<int64_t> longs = {1, 2, int64_t{1} << 33};
    EXPECT_EQ(std::get<int64_t>(runtime.CallStatic(probe.Get(), "sum", "([J)J", {{longs}})),
              3 + (int64_t{1} << 33));
    const std::vector<int32_t> ints = {4, -5, 6};
    EXPECT_EQ(std::get<int32_t>(runtime.CallStatic(probe.Get(), "sumInts", "([I)I", {{ints}})), 5);
    EXPECT_EQ(std::get<int32_t>(runtime.CallStatic(probe.Get(), "length", "(Ljava/lang/String;)I",
                                                   {{"vibrator"}})),
              8);
    // Java null has to arrive as null: an empty string would have length 0, not -1.
    EXPECT_EQ(std::get<int32_t>(
                  runtime.CallStatic(probe.Get(), "length", "(Ljava/lang/String;)I", {{nullptr}})),
              -1);

    const Ref made =
        runtime.CallStaticObject(probe.Get(), "make", "(I)Lcom/vornik/probe/Probe;", {5});
    // The object was made with 5, so add(3) gives 8. The next one carries 6, which add(0) reads
    // back below.
    EXPECT_EQ(std::get<int32_t>(runtime.Call(made.Get(), "add", "(I)I", std::vector<Argument>{3})),
              8);
    EXPECT_TRUE(runtime.CallBoolean(made.Get(), "isEven", "(J)Z", {int64_t{4}}));
    const Ref next = runtime.CallObject(made.Get(), "next", "()Lcom/vornik/probe/Probe;");
    EXPECT_EQ(std::get<int32_t>(runtime.Call(next.Get(), "add", "(I)I", std::vector<Argument>{0})),
              6);
    // The descriptor says short, yet the argument is a C++ int and the result is read as int32_t:
    // narrow Java integers travel as int32_t on this side.
    EXPECT_EQ(
        std::get<int32_t>(runtime.Call(next.Get(), "asShort", "(S)S", std::vector<Argument>{-3})),
        -3);
    EXPECT_EQ(
        std::get<float>(runtime.Call(next.Get(), "half", "(F)F", std::vector<Argument>{3.0f})),
        1.5f);
    // The three are probe, made and next. Strings and arrays created for arguments, and the
    // objects read into temporaries above, must already be released.
    EXPECT_EQ(runtime.LiveLocalRefs(), 3u);
}

TEST_F(JniRuntimeTest, JavaErrorsBecomeJavaExceptionsWithClassAndMessage) {
    const Ref probe = runtime.FindClass(kProbe);
    const JavaException custom = ThrownBy(
        [&] { runtime.CallStatic(probe.Get(), "fail", "(Ljava/lang/String;)V", {{"bad input"}}); });
    EXPECT_EQ(custom.ClassName(), "com.vornik.probe.ProbeException");
    EXPECT_EQ(custom.Message(), "bad input");
    EXPECT_STREQ(custom.what(), "com.vornik.probe.ProbeException: bad input");

    const JavaException bare =
        ThrownBy([&] { runtime.CallStatic(probe.Get(), "failWithoutMessage", "()V", {}); });
    EXPECT_EQ(bare.ClassName(), "java.lang.UnsupportedOperationException");
    EXPECT_EQ(bare.Message(), "");

    EXPECT_EQ(ThrownBy([&] { runtime.FindClass("android.os.NoSuchClass"); }).ClassName(),
              "java.lang.NoClassDefFoundError");
    // The argument agrees with the descriptor given, so it passes our own check and the failure
    // comes from Java's lookup: sum exists as ([J)J.
    EXPECT_EQ(ThrownBy([&] {
                  runtime.CallStatic(probe.Get(), "sum", "([I)J", {{std::vector<int32_t>{}}});
              }).ClassName(),
              "java.lang.NoSuchMethodError");
    EXPECT_EQ(ThrownBy([&] { runtime.GetStaticField(probe.Get(), "COUNT", "J"); }).ClassName(),
              "java.lang.NoSuchFieldError");
    // Our own mistakes never reach Java.
    EXPECT_THROW(runtime.CallStatic(probe.Get(), "sum", "([J)J", {{std::vector<int32_t>{1}}}),
                 std::invalid_argument);
    // No argument for a descriptor that wants one; the line after has a descriptor without its
    // opening parenthesis.
    EXPECT_THROW(runtime.CallStatic(probe.Get(), "sum", "([J)J", {}), std::invalid_argument);
    EXPECT_THROW(runtime.CallStatic(probe.Get(), "sum", "[J)J", {}), std::invalid_argument);
}

TEST_F(JniRuntimeTest, ClassesAreCachedAndReferencesReleasedWithTheirScope) {
    {
        const Ref first = runtime.FindClass(kProbe);
        // The slash form has to name the same class as the dotted one.
        const Ref second = runtime.FindClass("com/vornik/probe/Probe");
        EXPECT_TRUE(test::TestEnv()->IsSameObject(static_cast<jobject>(first.Get()),
                                                  static_cast<jobject>(second.Get())));
        EXPECT_NE(first.Get(), second.Get()) << "each caller owns its own local reference";
        const Ref global = runtime.NewGlobalRef(first.Get());
        EXPECT_EQ(test::TestEnv()->GetObjectRefType(static_cast<jobject>(global.Get())),
                  JNIGlobalRefType);
        EXPECT_EQ(runtime.LiveGlobalRefs(), 1u);
    }
    // Global references have a count of their own, which TearDown does not look at, so it is
    // checked here.
    EXPECT_EQ(runtime.LiveGlobalRefs(), 0u);
}

TEST_F(JniRuntimeTest, ManyCallsInOneSmallLocalFrameLeakNothing) {
    JNIEnv* env = test::TestEnv();
    // -Xcheck:jni warns once a frame holds more live local references than it planned for, so a
    // temporary left behind by any call below shows up as VM output.
    ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
    {  // every Ref made here must be gone before its frame is popped
        const Ref probe = runtime.FindClass(kProbe);
        for (int i = 0; i < 100; ++i) {
            runtime.CallStatic(probe.Get(), "sum", "([J)J", {{std::vector<int64_t>{1, 2}}});
            runtime.CallStatic(probe.Get(), "length", "(Ljava/lang/String;)I", {{"text"}});
            const Ref made =
                runtime.CallStaticObject(probe.Get(), "make", "(I)Lcom/vornik/probe/Probe;", {i});
            runtime.Call(made.Get(), "add", "(I)I", std::vector<Argument>{1});
            // The failing call belongs in each round because the Java exception object is a local
            // reference too, and it has to be released on the way to C++.
            ThrownBy(
                [&] { runtime.CallStatic(probe.Get(), "fail", "(Ljava/lang/String;)V", {{"x"}}); });
        }
    }
    env->PopLocalFrame(nullptr);
}

TEST_F(JniRuntimeTest, TheCheckersWarningsReachTheTest) {
    // Proves the capture is not vacuous: a deliberate leak in a small frame is reported.
    JNIEnv* env = test::TestEnv();
    ASSERT_EQ(env->PushLocalFrame(4), JNI_OK);
    const jclass cls = env->FindClass("com/vornik/probe/Probe");
    // Forty more references in a frame that planned for 4, with nothing deleting them before the
    // frame is popped.
    for (int i = 0; i < 40; ++i) {
        env->NewLocalRef(cls);
    }
    env->GetVersion();  // the checker looks at the frame on the way out of a JNI call
    env->PopLocalFrame(nullptr);
    // Taking the output also empties the buffer, so TearDown's demand for silence still holds
    // after this deliberate warning.
    EXPECT_NE(test::TakeVmOutput().find("WARNING"), std::string::npos);
}

}  // namespace
}  // namespace vornik::java
