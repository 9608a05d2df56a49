/*
 * Copies the name of the material reported by the widget on the same object into a label, once, so
 * later material changes are not followed.
 */
#include "demos/shell/material_name_displayer.h"

#include "demos/shell/i_haptics_material.h"
#include "platform/engine/scene_object.h"

namespace vornik::demos {

void MaterialNameDisplayer::Start() {
    const IHapticsMaterial* widget = GetComponent<IHapticsMaterial>();
    ui::Text* label = text.Get();
    if (widget == nullptr || label == nullptr) {
        return;
    }
    if (const haptic_renderer::TextAssetRef material = widget->HapticsMaterial()) {
        label->text = material->name;
    }
}

}  // namespace vornik::demos
