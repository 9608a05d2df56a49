/*
 * Caches two answers that would otherwise need a scene search: which event system handles input,
 * and what is drawn in which order. Each cache remembers the engine's structure version at its
 * last search and is rebuilt when a query finds a different one. The input hook asks for the
 * current event system and hands it the frame's input, while both drawing queries go through one
 * refresh, so roots and graphics always match.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace vornik::ui {

namespace {

// Appends an object's graphics before those of its children, depth first. An inactive object ends
// the descent, so its whole subtree is left out.
void CollectGraphics(const engine::SceneObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const auto& component : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic != nullptr && graphic->isActiveAndEnabled() && !graphic->IsDestroying()) {
            out.push_back(graphic);
        }
    }
    for (const auto& child : object.children()) {
        CollectGraphics(*child, out);
    }
}

}  // namespace

UiSystem::UiSystem(engine::Engine& engine) : _engine(engine) {
    // The hook lives as long as the engine, like this service; it is never removed.
    _inputHook = engine.AddHook(engine::Hook::Input, "EventSystem", [this](engine::Engine& e) {
        if (EventSystem* system = currentEventSystem()) {
            system->Process(e.input());
        }
    });
}

void UiSystem::Join(EventSystem& system) {
    // Joining twice keeps one entry; a duplicate would defeat the single-system shortcut in
    // currentEventSystem.
    if (std::find(_eventSystems.begin(), _eventSystems.end(), &system) == _eventSystems.end()) {
        _eventSystems.push_back(&system);
    }
}

void UiSystem::Leave(EventSystem& system) {
    std::erase(_eventSystems, &system);
    // Drops the cached pointer and resets the version, so the next query among several systems
    // searches again instead of returning one that has left.
    if (_current == &system) {
        _current = nullptr;
        _currentVersion = ~std::uint64_t{0};
    }
}

EventSystem* UiSystem::currentEventSystem() {
    if (_eventSystems.empty()) {
        return nullptr;
    }
    // With one member the cache is neither read nor updated, and no search is needed.
    if (_eventSystems.size() == 1) {
        EventSystem* only = _eventSystems.front();
        return only->IsDestroying() ? nullptr : only;
    }
    // Several: the first in hierarchy order, searched again only after a change.
    if (_currentVersion != _engine.structureVersion()) {
        _currentVersion = _engine.structureVersion();
        _current = nullptr;
        for (EventSystem* system : _engine.FindObjectsOfType<EventSystem>()) {
            if (system->isActiveAndEnabled() && !system->IsDestroying()) {
                _current = system;
                break;
            }
        }
    }
    return _current;
}

const std::vector<Canvas*>& UiSystem::rootCanvases() {
    RefreshDrawOrder();
    return _roots;
}

const std::vector<Graphic*>& UiSystem::graphicsInDrawOrder() {
    RefreshDrawOrder();
    return _graphics;
}

void UiSystem::RefreshDrawOrder() {
    bool stale = _drawOrderVersion != _engine.structureVersion();
    // The loop runs only while the structure version still matches, so stored canvas pointers are
    // not followed after a structural change.
    for (std::size_t i = 0; !stale && i < _roots.size(); ++i) {
        stale = _roots[i]->sortingOrder != _rootOrders[i];
    }
    if (!stale) {
        return;
    }
    _drawOrderVersion = _engine.structureVersion();
    _roots.clear();
    for (Canvas* canvas : _engine.FindObjectsOfType<Canvas>()) {
        if (canvas->enabled() && !canvas->IsDestroying() && canvas->isRootCanvas()) {
            _roots.push_back(canvas);
        }
    }
    // Stable, so canvases with equal orders stay as found: A=1, B=0, C=1 becomes B, A, C.
    std::stable_sort(_roots.begin(), _roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    _rootOrders.clear();
    _graphics.clear();
    for (const Canvas* canvas : _roots) {
        // Recorded after sorting, so entry i belongs to _roots[i] when the next refresh compares
        // them.
        _rootOrders.push_back(canvas->sortingOrder);
        CollectGraphics(canvas->object(), _graphics);
    }
}

}  // namespace vornik::ui
