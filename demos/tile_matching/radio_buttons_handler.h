#pragma once

// Turns the buttons under it into a radio group with at most one selected button, shown by the
// colour of the button's image. A click on a button selects it; a click on the selected one
// deselects it. A selected button that stops being interactable (or whose component is
// disabled) is dropped on the next frame, which is how the board retires a used power. While
// held (the board holds it while its pieces travel), a click selects nothing, nor does the click
// that ends a press begun while held.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/graphic.h"

namespace vornik::ui {
class Button;
class Image;
}  // namespace vornik::ui

namespace vornik::tile_matching {

class RadioButtonsHandler : public scene_data::Described<RadioButtonsHandler> {
  public:
    static constexpr std::string_view WARNING_NOBUTTONS =
        "No Button found on this GameObject or its children";

    struct SelectionInfo {
        engine::Ref<ui::Button> button;
        // The colour of the button's image when the button was collected.
        ui::Color idleColor{1.0f};

        SelectionInfo() = default;
        explicit SelectionInfo(ui::Button* button);
        // The image the selection colours: the button's target graphic when it is an image,
        // otherwise the first image on the button's object.
        ui::Image* Image() const;
    };

    ui::Color selectionColor{0.0f, 1.0f, 0.0f, 1.0f};
    // Built at creation; empty before.
    std::vector<SelectionInfo> buttons;

    template <class D>
    static void Describe(D& d) {
        d.Field("selectionColor", &RadioButtonsHandler::selectionColor);
    }

    ui::Button* Selection() const { return _selection.Get(); }
    // Recolours every button (the selected one in selectionColor, the others in their idle
    // colour) and stores the selection; does nothing before the buttons are collected.
    void SetSelection(ui::Button* value);

    bool Held() const { return _held; }
    void SetHeld(bool held);

    std::string TypeName() const override { return "RadioButtonsHandler"; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnButtonClicked(ui::Button* button);
    void TrackPressesBegunWhileHeld();

    bool _collected = false;
    bool _held = false;
    // Buttons pressed while held: their press's click is ignored when it comes.
    std::vector<engine::Ref<ui::Button>> _pressedWhileHeld;
    engine::Ref<ui::Button> _selection;
    std::vector<engine::Subscription> _clickSubscriptions;  // parallel to buttons
};

}  // namespace vornik::tile_matching
