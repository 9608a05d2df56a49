#pragma once

// The toolkit's per-engine part: joins the engine's input phase so the current event system
// routes the pointers of each frame. Made on first use by event systems (engine.Service).

#include "platform/engine/engine.h"

namespace vornik::ui {

class UiSystem {
  public:
    explicit UiSystem(engine::Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

  private:
    engine::HookId _inputHook;
};

}  // namespace vornik::ui
