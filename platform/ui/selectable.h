#pragma once

// The base of controls that react to the pointer: buttons, sliders, the demo's pressable areas.
// It keeps the control's state and shows it by tinting a target graphic:
//
//     state        | when
//     -------------+--------------------------------------------------------------
//     Disabled     | not interactable
//     Pressed      | a pointer went down on it and has not been released
//     Highlighted  | a pointer is over it (the mouse, or a finger while down)
//     Normal       | otherwise
//
// The event system calls the pointer entry points whatever the interactable flag says;
// derived controls decide what a non-interactable control does with them (a button does not
// click, a slider does not move). Keyboard and pad navigation are not supported.

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/graphic.h"

namespace vornik::ui {

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
inline constexpr scene_data::EnumName<Transition> kTransitionNames[] = {
    {"None", Transition::None}, {"ColorTint", Transition::ColorTint}};
constexpr std::span<const scene_data::EnumName<Transition>> EnumNames(Transition) {
    return kTransitionNames;
}

struct ColorBlock {
    Color normalColor{1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    template <class D>
    static void Describe(D& d) {
        d.Field("normalColor", &ColorBlock::normalColor)
            .Field("highlightedColor", &ColorBlock::highlightedColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor)
            .Field("colorMultiplier", &ColorBlock::colorMultiplier, 1, 5);
    }
};

class Selectable : public scene_data::Described<Selectable> {
  public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the transition tints; the first graphic of the own object when left unset.
    engine::Ref<Graphic> targetGraphic;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, as far as the control itself is concerned.
    virtual bool IsInteractable() const { return _interactable; }

    SelectionState currentSelectionState() const { return _state; }
    bool isPointerDown() const { return _isPointerDown; }
    bool isPointerInside() const { return _isPointerInside; }

    unsigned PointerEventMask() const override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    // From the event system when a pointer comes over the control or leaves it.
    virtual void OnPointerEnter(const engine::PointerEventData& data);
    virtual void OnPointerExit(const engine::PointerEventData& data);

    std::string TypeName() const override { return "Selectable"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("interactable", &Selectable::_interactable)
            .Field("transition", &Selectable::transition)
            .Field("colors", &Selectable::colors)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Operation("SetInteractable", &Selectable::SetInteractable);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void EvaluateAndTransition();

  private:
    void ApplyState(SelectionState state);

    bool _interactable = true;
    bool _isPointerDown = false;
    bool _isPointerInside = false;
    SelectionState _state = SelectionState::Normal;
};

}  // namespace vornik::ui
