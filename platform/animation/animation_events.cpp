#include "platform/animation/animation_events.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace vornik::animation {

void AnimationEvents::Dispatch(engine::Component& source, const AnimationClip& clip,
                               const AnimationEvent& event) {
    engine::SceneObject& object = source.object();
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& component : object.components()) {
        if (dynamic_cast<AnimationEventReceiver*>(component.get()) != nullptr) {
            receivers.emplace_back(component.get());
        }
    }
    bool handled = false;
    for (const auto& ref : receivers) {
        engine::Component* component = ref.Get();
        if (component == nullptr || component->IsDestroying()) {
            continue;
        }
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        object.engine().Invoke(*component, [&] {
            if (receiver->OnAnimationEvent(event)) {
                handled = true;
            }
        });
    }
    if (_invoker) {
        object.engine().Invoke(source, [&] {
            if (_invoker(object, event)) {
                handled = true;
            }
        });
    }
    if (!handled && _reported.emplace(clip.name, event.functionName).second) {
        log::Warning(std::string(WARNING_NoReceiver) + "'" + event.functionName + "' of clip '" +
                         clip.name + "'",
                     source.Context());
    }
}

}  // namespace vornik::animation
