/*
 * Starts one Java VM for the process with JNI checking on and collects what it prints. TestVm
 * creates the VM on its first call and afterwards returns the same pointer; TestEnv needs that to
 * have happened and finds the JNIEnv of the calling thread. Print is the VM's output hook: it adds
 * each message to a locked buffer, which TakeVmOutput empties.
 */
#include "tests/platform/java/jvm.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace vornik::java::test {
namespace {

std::mutex outputLock;  // the VM may print from its own threads
std::string output;
JavaVM* vm = nullptr;

jint JNICALL Print(FILE* stream, const char* format, va_list args) {
    // A va_list can be walked only once, so the buffer is formatted from a copy and the original
    // stays whole for vfprintf below.
    va_list copy;
    va_copy(copy, args);
    char buffer[2048];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length > 0) {
        const std::lock_guard lock(outputLock);
        // vsnprintf returns the length the whole text would have had: of a 3000-character message
        // the first 2047 are kept.
        output.append(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
    }
    return std::vfprintf(stream, format, args);
}

}  // namespace

JavaVM* TestVm(const std::string& classpath) {
    if (vm != nullptr) {
        return vm;
    }
    std::string classpathOption = "-Djava.class.path=" + classpath;
    JavaVMOption options[] = {
        {classpathOption.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&Print)},
    };
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(std::size(options));
    arguments.options = options;
    arguments.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        // Keeps vm null after a failed start, so that a later call tries again and TestEnv still
        // reports that no VM is running.
        vm = nullptr;
        throw std::runtime_error("cannot start the Java VM");
    }
    return vm;
}

JNIEnv* TestEnv() {
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) {
        throw std::logic_error("the test VM is not running on this thread");
    }
    return env;
}

std::string TakeVmOutput() {
    const std::lock_guard lock(outputLock);
    return std::exchange(output, {});
}

}  // namespace vornik::java::test
