#pragma once

// A material file felt in the preview window, whether or not a page uses it: dropped on the
// window or named by --material, it is read and loaded into a vibration player of its own (kept
// across scene loads) and played, as a page's button plays its material. Each play reads the file
// again, so an edited file plays as it now stands. A file the renderer rejects says why in the
// log, as the haptics tool does.

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"

namespace vornik::playback {
class MobileHapticsVibration;
}

namespace vornik::showcase {

class MaterialPreview {
  public:
    explicit MaterialPreview(engine::Engine& engine) : _engine(engine) {}
    ~MaterialPreview();
    MaterialPreview(const MaterialPreview&) = delete;
    MaterialPreview& operator=(const MaterialPreview&) = delete;

    // True when it played; every message also goes to the log (an error naming the file and the
    // renderer's reason when it cannot).
    bool Play(const std::filesystem::path& file);

  private:
    engine::Engine& _engine;
    engine::Ref<engine::SceneObject> _object;  // the player's, replaced on every play
};

}  // namespace vornik::showcase
