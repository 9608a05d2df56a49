/*
 * Keeps the selection and the button colours in step. Awake collects the buttons that have an
 * image and subscribes to their clicks; OnButtonClicked toggles through SetSelection, which
 * repaints the whole group, and Update clears a selection that can no longer be used. Holding
 * covers presses as well as clicks: _pressedWhileHeld carries buttons pressed during a hold beyond
 * its end, until their click arrives or the press ends without one.
 */
#include "demos/tile_matching/radio_buttons_handler.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vornik::tile_matching {

// Captures the image's colour at this moment; SetSelection puts it back whenever the button is not
// the selected one.
RadioButtonsHandler::SelectionInfo::SelectionInfo(ui::Button* pressable) : button(pressable) {
    if (ui::Image* image = Image()) {
        idleColor = image->color;
    }
}

ui::Image* RadioButtonsHandler::SelectionInfo::Image() const {
    ui::Button* pressable = button.Get();
    if (pressable == nullptr) {
        return nullptr;
    }
    // The button may not have woken yet and so may not have chosen its target graphic.
    if (auto* image = dynamic_cast<ui::Image*>(pressable->targetGraphic.Get())) {
        return image;
    }
    // A target graphic of another kind rules the button out, even when its object also has an
    // image.
    if (pressable->targetGraphic) {
        return nullptr;
    }
    return pressable->GetComponent<ui::Image>();
}

void RadioButtonsHandler::Awake() {
    buttons.clear();
    _clickSubscriptions.clear();
    for (ui::Button* button : GetComponentsInChildren<ui::Button>()) {
        SelectionInfo info(button);
        // Skipped before both pushes, so that buttons and _clickSubscriptions keep matching
        // indices for OnDestroy.
        if (info.Image() == nullptr) {
            continue;
        }
        buttons.push_back(info);
        engine::Ref<ui::Button> clicked(button);
        _clickSubscriptions.push_back(
            button->onClick.Subscribe([this, clicked] { OnButtonClicked(clicked.Get()); }));
    }
    _collected = true;
    if (buttons.empty()) {
        log::Warning(WARNING_NOBUTTONS, Context());
    }
}

void RadioButtonsHandler::OnButtonClicked(ui::Button* button) {
    const auto begunWhileHeld = std::find_if(
        _pressedWhileHeld.begin(), _pressedWhileHeld.end(),
        [button](const engine::Ref<ui::Button>& pressed) { return pressed == button; });
    // The entry is used up by one click, so the button's next press counts again unless it too
    // begins while held.
    if (begunWhileHeld != _pressedWhileHeld.end()) {
        _pressedWhileHeld.erase(begunWhileHeld);
        return;
    }
    if (_held) {
        return;
    }
    SetSelection(_selection.Get() != button ? button : nullptr);
}

void RadioButtonsHandler::SetHeld(bool held) {
    // Must run before _held is cleared, since tracking adds no buttons once it is false.
    if (_held && !held) {
        TrackPressesBegunWhileHeld();  // a press still down when the hold ends began within it
    }
    _held = held;
}

// Forgets the presses that ended without a click and, while held, remembers the buttons that
// are down now.
void RadioButtonsHandler::TrackPressesBegunWhileHeld() {
    std::erase_if(_pressedWhileHeld, [](const engine::Ref<ui::Button>& button) {
        return button.Get() == nullptr || !button->isPointerDown();
    });
    if (!_held) {
        return;
    }
    for (const SelectionInfo& info : buttons) {
        ui::Button* button = info.button.Get();
        if (button != nullptr && button->isPointerDown() &&
            std::find(_pressedWhileHeld.begin(), _pressedWhileHeld.end(), info.button) ==
                _pressedWhileHeld.end()) {
            _pressedWhileHeld.push_back(info.button);
        }
    }
}

void RadioButtonsHandler::SetSelection(ui::Button* value) {
    if (!_collected) {
        return;
    }
    for (const SelectionInfo& info : buttons) {
        ui::Button* button = info.button.Get();
        ui::Image* image = info.Image();
        if (button == nullptr || image == nullptr) {
            continue;
        }
        image->color = button == value ? selectionColor : info.idleColor;
    }
    _selection = value;
}

void RadioButtonsHandler::Update() {
    if (_held || !_pressedWhileHeld.empty()) {
        TrackPressesBegunWhileHeld();
    }
    ui::Button* selected = _selection.Get();
    // With nothing selected this repaints the idle colours every frame, so other code's changes to
    // these images' colours do not last.
    if (selected == nullptr || !selected->enabled() || !selected->interactable()) {
        SetSelection(nullptr);
    }
}

void RadioButtonsHandler::OnDestroy() {
    for (std::size_t i = 0; i < buttons.size() && i < _clickSubscriptions.size(); ++i) {
        // A destroyed button has no event left to unsubscribe from.
        if (ui::Button* button = buttons[i].button.Get()) {
            button->onClick.Unsubscribe(_clickSubscriptions[i]);
        }
    }
    _clickSubscriptions.clear();
}

}  // namespace vornik::tile_matching
