/*
 * Searches the active scene depth first, parent before children, for an active object named "Back"
 * that carries a button, and raises its click event if it can be pressed.
 */
#include "apps/showcase/back_key.h"

#include <string_view>

#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"

namespace vornik::showcase {
namespace {

constexpr std::string_view kBack = "Back";

ui::Button* FindBack(engine::SceneObject& object) {
    // Nothing below an inactive object is active either, so its whole subtree is skipped.
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (object.name == kBack) {
        if (ui::Button* button = object.GetComponent<ui::Button>()) {
            return button;
        }
    }
    for (const auto& child : object.children()) {
        if (ui::Button* found = FindBack(*child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

bool PressBack(engine::Engine& engine) {
    for (const auto& root : engine.ActiveScene().roots()) {
        if (ui::Button* back = FindBack(*root)) {
            // The first match decides: a disabled one ends the search without trying later roots.
            if (!back->isActiveAndEnabled() || !back->IsInteractable()) {
                return false;
            }
            back->onClick.Raise();
            return true;
        }
    }
    return false;
}

}  // namespace vornik::showcase
