#pragma once

// Installs a fake renderer for the scope's lifetime and restores what was there before, so a
// test drives the players without a shared library:
//
//     struct TwoStepRenderer : RendererBackend {
//         int AddHM(const char*) override { return 7; }
//         float GetVibrationLength(int) override { return 0.01f; }
//     } renderer;
//     ScopedRendererBackend scope(renderer);

#include "platform/haptic_renderer/brask_wrapper.h"

namespace vornik::haptic_renderer {

class ScopedRendererBackend {
  public:
    explicit ScopedRendererBackend(RendererBackend& backend)
        : _previous(BraskWrapper::BackendForTests()) {
        BraskWrapper::SetBackendForTests(&backend);
    }
    ~ScopedRendererBackend() { BraskWrapper::SetBackendForTests(_previous); }
    ScopedRendererBackend(const ScopedRendererBackend&) = delete;
    ScopedRendererBackend& operator=(const ScopedRendererBackend&) = delete;

  private:
    RendererBackend* _previous;
};

}  // namespace vornik::haptic_renderer
