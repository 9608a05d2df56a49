/*
 * Shows or hides a collectable hammer by running both public operations through one loop over its
 * renderers. Empty references are skipped.
 */
#include "runner/hammer_collectible_script.h"

namespace vornik::runner {

void HammerCollectibleScript::TurnOffRenderer() {
    SetRenderers(false);
}

void HammerCollectibleScript::TurnOnRenderer() {
    SetRenderers(true);
}

void HammerCollectibleScript::SetRenderers(bool enabled) {
    for (const engine::Ref<render::MeshRenderer>& ref : Renderers) {
        if (render::MeshRenderer* renderer = ref.Get()) {
            renderer->SetEnabled(enabled);
        }
    }
}

}  // namespace vornik::runner
