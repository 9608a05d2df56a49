#pragma once

// How clip events reach the operations they name. An event calls its operation on the
// components of the animated object: every component that is an AnimationEventReceiver is
// offered it, every component whose registered descriptor (scene_data::Registry of the engine)
// has a public operation of that name taking the event's argument runs it, and an invoker set
// here (tools, tests) is asked last. An event that no one handles is logged once per clip and
// name as a warning, WARNING_NoReceiver followed by the event and the clip. Per engine:
// engine.Service<AnimationEvents>().

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/animation/animation_clip.h"

namespace vornik::engine {
class Component;
class SceneObject;
}  // namespace vornik::engine

namespace vornik::animation {

// A component that takes clip events itself. True when it handled the event.
class AnimationEventReceiver {
  public:
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;

  protected:
    ~AnimationEventReceiver() = default;
};

// Calls the event's operation on the object's components; true when one of them has it.
using OperationInvoker =
    std::function<bool(engine::SceneObject& object, const AnimationEvent& event)>;

class AnimationEvents {
  public:
    static constexpr std::string_view WARNING_NoReceiver = "Animation event has no receiver: ";

    void SetInvoker(OperationInvoker invoker) { _invoker = std::move(invoker); }

    // Sends the event to the components of source's object. A receiver that throws is logged
    // with its context; the others still get the event.
    void Dispatch(engine::Component& source, const AnimationClip& clip,
                  const AnimationEvent& event);

  private:
    OperationInvoker _invoker;
    std::set<std::pair<std::string, std::string>> _reported;  // (clip, function)
};

}  // namespace vornik::animation
