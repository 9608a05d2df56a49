#include "platform/haptic_renderer/linked_renderer.h"

#include <cstring>

#include "native/brask2/brask2.h"

namespace vornik::haptic_renderer {
namespace {

struct EntryPoint {
    const char* name;
    void* address;
};

template <typename Function>
void* Address(Function* function) {
    return reinterpret_cast<void*>(function);
}

// Every entry point the library's export list names.
const EntryPoint kEntryPoints[] = {
    {"AddHM", Address(&::AddHM)},
    {"UpdateHM", Address(&::UpdateHM)},
    {"AddQrCode", Address(&::AddQrCode)},
    {"GetLastError", Address(&::GetLastError)},
    {"GetVibrationLength", Address(&::GetVibrationLength)},
    {"GetTextureLength", Address(&::GetTextureLength)},
    {"GetVibrationAmp", Address(&::GetVibrationAmp)},
    {"GetTextureAmp", Address(&::GetTextureAmp)},
    {"GetStiffnessAmp", Address(&::GetStiffnessAmp)},
    {"Init", Address(&::Init)},
    {"Quit", Address(&::Quit)},
    {"Reset", Address(&::Reset)},
    {"PlayVibration", Address(&::PlayVibration)},
    {"StopVibration", Address(&::StopVibration)},
    {"ResetVibration", Address(&::ResetVibration)},
    {"ComputeHaptics", Address(&::ComputeHaptics)},
    {"GetPerceptionRow", Address(&::GetPerceptionRow)},
    {"GetPerceptionCol", Address(&::GetPerceptionCol)},
    {"GetBPHapticsFeedback", Address(&::GetBPHapticsFeedback)},
    {"GetBufferBP", Address(&::GetBufferBP)},
};

}  // namespace

void* LinkedInEntryPoint(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const EntryPoint& entry : kEntryPoints) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.address;
        }
    }
    return nullptr;
}

}  // namespace vornik::haptic_renderer
