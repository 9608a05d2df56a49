#pragma once

// What BraskWrapper forwards to: the loaded Brask2 library, or a fake that a test installs.
// The methods mirror the library's C entry points (native/brask2/brask2.h); texts arrive as
// zero-terminated UTF-8, exactly as the library would receive them. Every method has a harmless
// default, so a fake overrides only what it needs.

namespace vornik::haptic_renderer {

class RendererBackend {
  public:
    virtual ~RendererBackend() = default;

    // The six the playback layer relies on.
    virtual int AddHM(const char* /*material*/) { return -1; }
    virtual float GetVibrationLength(int /*id*/) { return 0.0f; }
    virtual float GetTextureLength(int /*id*/) { return 0.0f; }
    virtual float GetVibrationAmp(int /*id*/, float /*_step*/) { return 0.0f; }
    virtual float GetTextureAmp(int /*id*/, float /*_step*/) { return 0.0f; }
    virtual float GetStiffnessAmp(int /*id*/, float /*_step*/) { return 0.0f; }

    // The rest of the renderer's interface.
    virtual int Init() { return 0; }
    virtual void Quit() {}
    virtual void Reset() {}
    virtual int PlayVibration(int /*id*/) { return -1; }
    virtual int StopVibration(int /*id*/) { return -1; }
    virtual int ResetVibration(int /*id*/) { return -1; }
    virtual int GetPerceptionRow() { return 0; }
    virtual int GetPerceptionCol() { return 0; }
    virtual int GetBufferBP(float* /*buffer*/, int /*capacity*/) { return 0; }
    virtual float GetBPHapticsFeedback(int /*row*/, int /*col*/) { return 0.0f; }
    virtual void ComputeHaptics(float /*seconds*/) {}
    virtual int AddQrCode(const char* /*code*/) { return -1; }
    virtual int UpdateHM(int /*id*/, const char* /*material*/) { return -1; }
    // Why the latest AddHM or UpdateHM gave -1; empty when the renderer cannot say.
    virtual const char* GetLastError() { return ""; }
};

}  // namespace vornik::haptic_renderer
