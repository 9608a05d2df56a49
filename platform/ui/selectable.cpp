/*
 * Reduces a control's pointer and interactable flags to one selection state and shows it as a tint
 * on the target graphic. Pointer callbacks and SetInteractable update a flag, then call
 * EvaluateAndTransition, which picks the state and passes it to ApplyState. Disabling the
 * component skips that choice and applies Normal directly.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/scene_object.h"

namespace vornik::ui {

void Selectable::SetInteractable(bool interactable) {
    if (interactable != _interactable) {
        _interactable = interactable;
        EvaluateAndTransition();
    }
}

unsigned Selectable::PointerEventMask() const {
    return engine::kPointerDown | engine::kPointerUp;
}

void Selectable::OnPointerDown(const engine::PointerEventData&) {
    _isPointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(const engine::PointerEventData&) {
    _isPointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(const engine::PointerEventData&) {
    _isPointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(const engine::PointerEventData&) {
    _isPointerInside = false;
    EvaluateAndTransition();
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    _isPointerDown = false;
    _isPointerInside = false;
    // EvaluateAndTransition does nothing on an inactive component, so the reset must call
    // ApplyState itself.
    ApplyState(SelectionState::Normal);
}

void Selectable::EvaluateAndTransition() {
    if (!isActiveAndEnabled()) {
        return;
    }
    // The order of the tests is the priority: a press that slides off the control stays Pressed
    // until release, and a non-interactable control shows Disabled even while held.
    SelectionState state = SelectionState::Normal;
    if (!IsInteractable()) {
        state = SelectionState::Disabled;
    } else if (_isPointerDown) {
        state = SelectionState::Pressed;
    } else if (_isPointerInside) {
        state = SelectionState::Highlighted;
    }
    ApplyState(state);
}

void Selectable::ApplyState(SelectionState state) {
    // Recorded before the early return, so the state is right even when there is nothing to tint.
    _state = state;
    Graphic* graphic = targetGraphic.Get();
    if (transition != Transition::ColorTint || graphic == nullptr) {
        return;
    }
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    // The multiplier scales alpha too: a disabled alpha of 0.5 times 2 becomes 1.
    graphic->SetTint(tint * colors.colorMultiplier);
}

}  // namespace vornik::ui
