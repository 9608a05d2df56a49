#pragma once

// The Brask2 library loaded with dlopen. The six entry points the playback layer relies on are
// resolved when it loads, so a library that lacks one is refused at once; the others are looked
// up on first use, so any library exporting the six can stand in.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/haptic_renderer/renderer_backend.h"

namespace vornik::haptic_renderer {

// The library's file name, looked for next to the executable and on the loader's search path.
inline constexpr const char* kLibraryFileName = "libBrask2.so";
// The environment variable that names another file to load instead.
inline constexpr const char* kLibrarySetting = "BRASK2_LIBRARY";
// The log context of the wrapper's lines.
inline constexpr const char* kLogContext = "BraskWrapper";

// The folder of the running executable (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path ExecutableFolder();

class NativeRenderer final : public RendererBackend {
  public:
    // Loads the library: the file BRASK2_LIBRARY names if set, else the one in
    // `executableFolder`, else the loader's search path. Null and the reason (naming the library
    // and every place searched) in `error` when it cannot be loaded or lacks one of the six.
    static std::unique_ptr<NativeRenderer> Load(std::string& error,
                                                const std::filesystem::path& executableFolder);
    ~NativeRenderer() override;
    NativeRenderer(const NativeRenderer&) = delete;
    NativeRenderer& operator=(const NativeRenderer&) = delete;

    const std::string& Path() const { return _path; }

    int AddHM(const char* material) override { return _addHM(material); }
    float GetVibrationLength(int id) override { return _getVibrationLength(id); }
    float GetTextureLength(int id) override { return _getTextureLength(id); }
    float GetVibrationAmp(int id, float _step) override { return _getVibrationAmp(id, _step); }
    float GetTextureAmp(int id, float _step) override { return _getTextureAmp(id, _step); }
    float GetStiffnessAmp(int id, float _step) override { return _getStiffnessAmp(id, _step); }

    int Init() override;
    void Quit() override;
    void Reset() override;
    int PlayVibration(int id) override;
    int StopVibration(int id) override;
    int ResetVibration(int id) override;
    int GetPerceptionRow() override;
    int GetPerceptionCol() override;
    int GetBufferBP(float* buffer, int capacity) override;
    float GetBPHapticsFeedback(int row, int col) override;
    void ComputeHaptics(float seconds) override;
    int AddQrCode(const char* code) override;
    int UpdateHM(int id, const char* material) override;
    // Our renderer's reason for a rejection; a library without the entry point gives "" silently,
    // since the reason only adds to the error the caller reports anyway.
    const char* GetLastError() override { return _getLastError ? _getLastError() : ""; }

  private:
    NativeRenderer(void* handle, std::string path) : _handle(handle), _path(std::move(path)) {}

    // An entry point beyond the six, looked up once; null (logged once) when the library lacks it.
    template <typename Function>
    Function* Optional(const char* name);

    void* _handle;
    std::string _path;
    std::map<std::string, void*, std::less<>> _optional;

    int (*_addHM)(const char*) = nullptr;
    float (*_getVibrationLength)(int) = nullptr;
    float (*_getTextureLength)(int) = nullptr;
    float (*_getVibrationAmp)(int, float) = nullptr;
    float (*_getTextureAmp)(int, float) = nullptr;
    float (*_getStiffnessAmp)(int, float) = nullptr;
    const char* (*_getLastError)() = nullptr;
};

}  // namespace vornik::haptic_renderer
