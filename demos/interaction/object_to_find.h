#pragma once

// The object hidden in the find-the-object zone: a button that, when pressed, plays its
// animation's default clip and reports once that clip is over, so the zone can hide it again.
//
//     state    | entered by                                | left by
//     ---------+-------------------------------------------+------------------------------------
//     waiting  | construction; the end of the animation    | a press: the button's own press
//              |                                           | handling and event, then the clip
//     found    | that press (Found is true)                | the first frame the clip no longer
//              | presses here are ignored altogether, not  | plays: OnAnimationPlayed is raised
//              | even the button's press event fires       | while Found is still true, then
//              |                                           | Found becomes false
//
// An object without an animation component counts as an animation that is never playing, so it
// is found only until its next frame step.

#include "demos/shell/simple_button.h"
#include "platform/animation/animation.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/scene_event.h"
#include "platform/ui/rect_transform.h"

namespace vornik::demos {

class ObjectToFind : public SimpleButton {
  public:
    ObjectToFind() = default;

    // A copy is made the way a scene file makes one: every described field, the button's press
    // events and OnAnimationPlayed among them, with their scene bindings and not the code
    // subscribers; it starts waiting.
    std::unique_ptr<engine::Component> Clone() const override {
        return scene_data::CloneDescribed(*this);
    }
    void RemapReferences(const engine::CloneMap& map) override;

    // The object's own rectangle, taken at creation; the zone sizes and places the object by it.
    ui::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    // True from the press that finds the object until its animation has ended.
    bool Found() const { return _found; }
    // Raised once when the animation that followed a find has ended. Scene data binds to it
    // through the field of the same name.
    engine::EventSink<> OnAnimationPlayed() { return _onAnimationPlayed.Sink(); }

    void OnPointerDown(const engine::PointerEventData& data) override;

    std::string TypeName() const override { return "ObjectToFind"; }

    // The button's fields first, so a scene can bind the press (onPointerDown) and set the
    // selectable's options on the object as on any SimpleButton.
    template <class D>
    static void Describe(D& d) {
        SimpleButton::Describe(d);
        d.Field("OnAnimationPlayed", &ObjectToFind::_onAnimationPlayed);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Ref<ui::RectTransform> _rectTransform;
    bool _found = false;
    scene_data::SceneEvent<> _onAnimationPlayed;
    engine::Ref<animation::Animation> _animation;
};

}  // namespace vornik::demos
