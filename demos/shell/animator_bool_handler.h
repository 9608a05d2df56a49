#pragma once

// Exposes one bool parameter of the animator on its object as a value scene controls can bind
// to (a toggle's value-changed event, say). Without an animator it reads false and ignores
// writes.

#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"

namespace vornik::demos {

class AnimatorBoolHandler : public scene_data::Described<AnimatorBoolHandler> {
  public:
    std::string boolID;
    int boolHash = 0;  // StringToHash(boolID), from creation on

    bool Value() const;
    void SetValue(bool value);

    std::string TypeName() const override { return "AnimatorBoolHandler"; }

    // Value's setter is the operation scene controls bind to.
    template <class D>
    static void Describe(D& d) {
        d.Field("boolID", &AnimatorBoolHandler::boolID)
            .Operation("SetValue", &AnimatorBoolHandler::SetValue);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<animation::Animator> _animator;
};

}  // namespace vornik::demos
