/*
 * Keeps a list of players and steps them from an engine hook. Each is checked again at its turn,
 * since an earlier step may have disabled or destroyed it.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"

namespace vornik::animation {

AnimationSystem::AnimationSystem(engine::Engine& engine) {
    // Lives as long as the engine, like this service; never removed.
    engine.AddHook(engine::Hook::AfterUpdate, "Animation",
                   [this](engine::Engine& e) { StepAll(e); });
}

void AnimationSystem::Add(engine::Component& component) {
    // Keeps a component from being stepped twice a frame; adding it again moves it to the end.
    Remove(component);
    _players.emplace_back(&component);
}

// Also drops refs whose component is gone.
void AnimationSystem::Remove(engine::Component& component) {
    std::erase_if(_players, [&](const engine::Ref<engine::Component>& player) {
        return player.Get() == &component || !player;
    });
}

void AnimationSystem::StepAll(engine::Engine& engine) {
    const float dt = engine.time().deltaTime();
    // Steps may call Add or Remove, which would break a loop over _players itself. A component
    // added meanwhile waits for the next frame.
    _stepping = _players;
    for (const auto& ref : _stepping) {
        engine::Component* component = ref.Get();
        if (component == nullptr || !component->isActiveAndEnabled() || component->IsDestroying()) {
            continue;
        }
        engine.Invoke(*component, [&] {
            if (auto* animator = dynamic_cast<Animator*>(component)) {
                animator->Step(dt);
            } else if (auto* animation = dynamic_cast<Animation*>(component)) {
                animation->Step(dt);
            }
        });
    }
    _stepping.clear();
}

}  // namespace vornik::animation
