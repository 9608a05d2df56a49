#pragma once

// The way into the haptic renderer. Static operations named after the renderer's entry points;
// on the first call the Brask2 library is loaded by name (BRASK2_LIBRARY if set, else next to the
// executable, else the loader's search path). When it cannot be loaded, one error is logged and
// the wrapper stays unavailable: AddHM gives -1 and every getter 0, so players load nothing and
// the program goes on. Main thread only, like the engine; nothing is locked.

#include <cstdint>
#include <string>

#include "platform/haptic_renderer/renderer_backend.h"
#include "platform/haptic_renderer/text_asset.h"

namespace vornik::haptic_renderer {

class BraskWrapper {
  public:
    BraskWrapper() = delete;

    // The asset's bytes as text: each byte becomes the character of that code, in UTF-8 (a byte
    // of 0x80 or above becomes two bytes). A zero byte is kept here; the renderer receives the
    // text zero-terminated, so it ends there. An absent asset gives the empty text.
    static std::string parseMaterial(const TextAssetRef& material);

    // Registers a material; its id, or -1 when the renderer rejects it (or is unavailable).
    static std::int32_t AddHM(const TextAssetRef& material);
    // Seconds; 0 for an unknown id.
    static float GetVibrationLength(std::int32_t id);
    // In the texture player's distance unit; 0 for an unknown id or a material without texture.
    static float GetTextureLength(std::int32_t id);
    // Amplitudes normalised to 0..1 at a position on the curve (`_step` is a position: seconds
    // for the vibration, distance for the texture and the press).
    static float GetVibrationAmp(std::int32_t id, float _step);
    static float GetTextureAmp(std::int32_t id, float _step);
    static float GetStiffnessAmp(std::int32_t id, float _step);

    // The rest of the renderer's interface; the playback layer needs none of it (see
    // native/brask2/brask2.h for what our renderer does with each).
    static std::int32_t Init();
    static void Quit();
    static void Reset();
    static std::int32_t PlayVibration(std::int32_t id);
    static std::int32_t StopVibration(std::int32_t id);
    static std::int32_t ResetVibration(std::int32_t id);
    static std::int32_t GetPerceptionRow();
    static std::int32_t GetPerceptionCol();
    static std::int32_t GetBufferBP(float* buffer, std::int32_t capacity);
    static float GetBPHapticsFeedback(std::int32_t row, std::int32_t col);
    static void ComputeHaptics(float seconds);
    static std::int32_t AddQrCode(const std::string& code);
    static std::int32_t UpdateHM(std::int32_t id, const TextAssetRef& material);

    // Why the latest AddHM or UpdateHM gave -1, as the renderer tells it ("line 3, column 5:
    // unknown key ..."); empty when it cannot say.
    static std::string GetLastError();

    // Whether a renderer answers (loads it on the first call).
    static bool IsAvailable();
    // The file that was loaded; empty when none was (unavailable, not tried yet, or a test's).
    static std::string LibraryPath();
    // Why the renderer is unavailable; empty when it is not.
    static const std::string& LoadError();

    // Routes every call to `backend` (not owned; it must outlive its installation) instead of
    // the library; null goes back to the library. See ScopedRendererBackend.
    static void SetBackendForTests(RendererBackend* backend);
    static RendererBackend* BackendForTests();
    // Drops a test backend and unloads the library, so the next call loads it again (and reads
    // BRASK2_LIBRARY again).
    static void ResetForTests();
};

}  // namespace vornik::haptic_renderer
