#pragma once

// Steps the enabled animators and clip players once per frame, after every Update
// (Hook::AfterUpdate), by the frame's scaled duration, in the order they were enabled. Made on
// first use by those components (engine.Service<AnimationSystem>()).

#include <vector>

#include "platform/engine/engine.h"

namespace vornik::animation {

class AnimationSystem {
  public:
    explicit AnimationSystem(engine::Engine& engine);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // A component with a Step(float) that runs while enabled: Animator or Animation.
    void Add(engine::Component& component);
    void Remove(engine::Component& component);

  private:
    void StepAll(engine::Engine& engine);

    std::vector<engine::Ref<engine::Component>> _players;
    std::vector<engine::Ref<engine::Component>> _stepping;  // reused snapshot
};

}  // namespace vornik::animation
