#pragma once

// A control that clicks: a release over the button that was pressed, while it is interactable
// and enabled. A press that slides off the button and is released elsewhere does not click.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vornik::ui {

class Button : public scene_data::Described<Button, Selectable> {
  public:
    Button() = default;
    // A copy keeps the settings; the click's subscribers stay with the original.
    Button(const Button& other) : Described(other) {}

    UiEvent<> onClick;

    unsigned PointerEventMask() const override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    std::string TypeName() const override { return "Button"; }

    template <class D>
    static void Describe(D& d) {
        Selectable::Describe(d);
        d.Field("onClick", &Button::onClick);
    }
};

}  // namespace vornik::ui
