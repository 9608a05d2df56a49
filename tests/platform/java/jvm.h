#pragma once

// The one Java VM of a JNI test process (a second JNI_CreateJavaVM fails), started on first use
// with -Xcheck:jni and the test's classpath. Everything the VM prints goes through a vfprintf
// hook into a buffer, so a JNI fault the checker reports fails the test that caused it.

#include <jni.h>

#include <string>

namespace vornik::java::test {

// classpath: the jar(s) of the test's Java classes; only the first call's value is used.
JavaVM* TestVm(const std::string& classpath);
JNIEnv* TestEnv();

// What the VM printed since the last call (checker warnings, for one).
std::string TakeVmOutput();

}  // namespace vornik::java::test
