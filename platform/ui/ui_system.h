#pragma once

// The toolkit's per-engine part: joins the engine's input phase so the current event system
// routes the pointers of each frame, and keeps what every frame asks for instead of searching
// the scenes again: the enabled event systems, the root canvases in drawing order and the
// graphics they draw. Made on first use (engine.Service).
//
// The drawing order is rebuilt only when the engine's structure changed (objects or components
// made, destroyed, moved, activated, enabled) or a root canvas's sortingOrder did.

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"

namespace vornik::ui {

class Canvas;
class EventSystem;
class Graphic;

class UiSystem {
  public:
    explicit UiSystem(engine::Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Event systems join while enabled on an active object.
    void Join(EventSystem& system);
    void Leave(EventSystem& system);
    // The first enabled event system on an active object in hierarchy order, or null.
    EventSystem* currentEventSystem();

    // See Canvas::RootCanvases and Canvas::GraphicsInDrawOrder. Valid until the next change of
    // the structure.
    const std::vector<Canvas*>& rootCanvases();
    const std::vector<Graphic*>& graphicsInDrawOrder();

  private:
    void RefreshDrawOrder();

    engine::Engine& _engine;
    engine::HookId _inputHook;
    std::vector<EventSystem*> _eventSystems;  // enabled, in the order they were enabled
    EventSystem* _current = nullptr;          // when several are enabled
    std::uint64_t _currentVersion = ~std::uint64_t{0};

    std::vector<Canvas*> _roots;
    std::vector<int> _rootOrders;  // their sortingOrder when sorted
    std::vector<Graphic*> _graphics;
    std::uint64_t _drawOrderVersion = ~std::uint64_t{0};
};

}  // namespace vornik::ui
