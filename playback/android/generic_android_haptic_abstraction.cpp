#include "playback/android/generic_android_haptic_abstraction.h"

#include "platform/java/runtime.h"

namespace Vornik::HapticProviders::GenericAndroidDevice {
namespace {

void DisconnectOnRuntimeChange() {
    GenericAndroidHapticAbstraction::Disconnect();
}

// Asked before every connecting call rather than once at start-up: a change forgets the request,
// and nothing may run from a static initialiser.
void ListenForRuntimeChanges() {
    vornik::java::TellWhenJavaRuntimeChanges(&DisconnectOnRuntimeChange);
}

}  // namespace

void GenericAndroidHapticAbstraction::Initialize() {
    ListenForRuntimeChanges();
    process.Initialize();
}

void GenericAndroidHapticAbstraction::Vibrate(std::optional<std::span<const int64_t>> pattern,
                                              std::optional<std::span<int32_t>> amplitudes,
                                              int32_t repeat, bool cancel) {
    ListenForRuntimeChanges();
    process.Vibrate(pattern, amplitudes, repeat, cancel);
}

}  // namespace Vornik::HapticProviders::GenericAndroidDevice
