/*
 * Extends Selectable's pointer events with clicks and raises onClick for them while enabled and
 * interactable.
 */
#include "platform/ui/button.h"

namespace vornik::ui {

unsigned Button::PointerEventMask() const {
    return Selectable::PointerEventMask() | engine::kPointerClick;
}

void Button::OnPointerClick(const engine::PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick.Raise();
    }
}

}  // namespace vornik::ui
