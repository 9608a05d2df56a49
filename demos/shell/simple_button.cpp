/*
 * Forwards each event to the base class first, then lets _isDown drop repeated presses and
 * unmatched releases.
 */
#include "demos/shell/simple_button.h"

namespace vornik::demos {

void SimpleButton::OnEnable() {
    ui::Selectable::OnEnable();
    _isDown = false;
}

void SimpleButton::OnPointerDown(const engine::PointerEventData& data) {
    ui::Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && !_isDown) {
        // Raised before the flag changes, so a listener still reads isDown() as false.
        onPointerDown.Raise();
        _isDown = true;
    }
}

void SimpleButton::OnPointerUp(const engine::PointerEventData& data) {
    ui::Selectable::OnPointerUp(data);
    if (isActiveAndEnabled() && _isDown) {
        onPointerUp.Raise();
        _isDown = false;
    }
}

}  // namespace vornik::demos
