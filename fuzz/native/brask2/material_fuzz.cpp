// Haptic materials as the renderer reads them, through its C entry point AddHM: any text is a
// material or -1, and a material read answers every getter over its whole length.

#include <cstddef>
#include <cstdint>
#include <string>

#include "native/brask2/brask2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated
    const int id = AddHM(text.c_str());
    if (id >= 0) {
        const float vibration = GetVibrationLength(id);
        const float texture = GetTextureLength(id);
        for (int step = -1; step <= 8; ++step) {
            const float at = static_cast<float>(step) / 8.0f;
            (void)GetVibrationAmp(id, at * vibration);
            (void)GetTextureAmp(id, at * texture);
            (void)GetStiffnessAmp(id, at * texture);
        }
        (void)UpdateHM(id, text.c_str());
    }
    Reset();  // the renderer's store would otherwise grow with every input
    return 0;
}
