#pragma once

// A pressable element that reports one press and one release per touch, whatever pointer or
// interactable flag: only being active and enabled, and the up/down state, gate the events.
//
//     event            | up (_isDown false)            | down (_isDown true)
//     -----------------+-------------------------------+------------------------------
//     pointer down     | onPointerDown, then down      | nothing
//     pointer up       | nothing                       | onPointerUp, then up
//     enabled          | up                            | up (the release is lost)
//
// Derived controls (the find-the-object page's object) override OnPointerDown and call this
// one for the press.

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vornik::demos {

class SimpleButton : public scene_data::Described<SimpleButton, ui::Selectable> {
  public:
    SimpleButton() = default;
    // A copy keeps the settings; subscribers stay with the original.
    SimpleButton(const SimpleButton& other) : Described(other) {}

    ui::UiEvent<> onPointerDown;
    ui::UiEvent<> onPointerUp;

    bool isDown() const { return _isDown; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    std::string TypeName() const override { return "SimpleButton"; }

    template <class D>
    static void Describe(D& d) {
        ui::Selectable::Describe(d);
        d.Field("onPointerDown", &SimpleButton::onPointerDown)
            .Field("onPointerUp", &SimpleButton::onPointerUp);
    }

  protected:
    void OnEnable() override;

  private:
    bool _isDown = false;
};

}  // namespace vornik::demos
