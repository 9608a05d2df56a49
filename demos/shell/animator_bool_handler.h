#pragma once

// Exposes one bool parameter of the animator on its object as a value scene controls can bind
// to (a toggle's value-changed event, say). Without an animator it reads false and ignores
// writes.

#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace vornik::demos {

class AnimatorBoolHandler : public engine::Cloneable<AnimatorBoolHandler> {
  public:
    std::string boolID;
    int boolHash = 0;  // StringToHash(boolID), from creation on

    bool Value() const;
    void SetValue(bool value);

    std::string TypeName() const override { return "AnimatorBoolHandler"; }

  protected:
    void Awake() override;

  private:
    engine::Ref<animation::Animator> _animator;
};

}  // namespace vornik::demos
