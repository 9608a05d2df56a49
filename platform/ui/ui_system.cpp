#include "platform/ui/ui_system.h"

#include "platform/ui/event_system.h"

namespace vornik::ui {

UiSystem::UiSystem(engine::Engine& engine) {
    // The hook lives as long as the engine, like this service; it is never removed.
    _inputHook = engine.AddHook(engine::Hook::Input, "EventSystem", [](engine::Engine& e) {
        if (EventSystem* system = EventSystem::current(e)) {
            system->Process(e.input());
        }
    });
}

}  // namespace vornik::ui
