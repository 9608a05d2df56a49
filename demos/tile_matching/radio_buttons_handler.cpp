#include "demos/tile_matching/radio_buttons_handler.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vornik::tile_matching {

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
    SetSelection(_selection.Get() != button ? button : nullptr);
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
    ui::Button* selected = _selection.Get();
    if (selected == nullptr || !selected->enabled() || !selected->interactable()) {
        SetSelection(nullptr);
    }
}

void RadioButtonsHandler::OnDestroy() {
    for (std::size_t i = 0; i < buttons.size() && i < _clickSubscriptions.size(); ++i) {
        if (ui::Button* button = buttons[i].button.Get()) {
            button->onClick.Unsubscribe(_clickSubscriptions[i]);
        }
    }
    _clickSubscriptions.clear();
}

}  // namespace vornik::tile_matching
