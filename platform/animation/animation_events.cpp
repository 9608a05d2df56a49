/*
 * Delivers one clip event to the components of the animated object. Dispatch first collects the
 * receivers and the matching descriptor operations, then calls the operations, the receivers and,
 * if set, the invoker; a component that is both kinds is called twice. The helpers fit the event's
 * argument to an operation or word it for the log. One handled flag runs through all three rounds
 * and decides only whether the missing-receiver warning is due, so an early success stops no later
 * call.
 */
#include "platform/animation/animation_events.h"

#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::animation {

namespace {

// The event's argument as the operation takes it, or none when it does not fit.
std::optional<std::optional<scene_data::Constant>> ArgumentFor(
    const scene_data::OperationInfo& operation, const EventArgument& argument) {
    // An operation without a parameter fits every event: one carrying 3 still calls it, and the 3
    // is dropped. An empty inner optional means there is nothing to pass, an empty outer one that
    // the argument does not fit.
    if (operation.parameter == scene_data::ArgumentKind::None) {
        return std::optional<scene_data::Constant>{};
    }
    std::optional<scene_data::Constant> constant;
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            // An event without an argument leaves constant empty, which counts as a misfit below,
            // since this operation does take one.
            if constexpr (!std::is_same_v<V, std::monostate>) {
                constant = scene_data::Constant(value);
            }
        },
        argument);
    if (!constant) {
        return std::nullopt;
    }
    auto converted = scene_data::ConvertConstant(*constant, operation.parameter);
    if (!converted) {
        return std::nullopt;
    }
    return std::optional<scene_data::Constant>(std::move(converted));
}

// For messages: "no argument", "an int", "a text", ...
std::string Given(const EventArgument& argument) {
    return std::visit(
        [](const auto& value) -> std::string {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "no argument";
            } else {
                return std::string(scene_data::ArgumentWithArticle(
                    scene_data::KindOf(scene_data::Constant(value))));
            }
        },
        argument);
}

}  // namespace

void AnimationEvents::Dispatch(engine::Component& source, const AnimationClip& clip,
                               const AnimationEvent& event) {
    engine::SceneObject& object = source.object();
    std::vector<engine::Ref<engine::Component>> receivers;
    // Both lists are filled before anything is called, because a call may add or destroy
    // components of the object being walked. Each Ref is read again just before its call, so a
    // component destroyed by an earlier one is skipped.
    for (const auto& component : object.components()) {
        if (dynamic_cast<AnimationEventReceiver*>(component.get()) != nullptr) {
            receivers.emplace_back(component.get());
        }
    }
    bool handled = false;
    // Descriptor operations, on every component of the object that has one by that name.
    const scene_data::ComponentRegistry& registry = scene_data::Registry(object.engine());
    std::vector<std::pair<engine::Ref<engine::Component>, const scene_data::OperationInfo*>>
        operations;
    for (const auto& component : object.components()) {
        if (const scene_data::ComponentDescriptor* type = registry.Find(*component)) {
            if (const scene_data::OperationInfo* operation =
                    type->FindOperation(event.functionName)) {
                operations.emplace_back(component.get(), operation);
            }
        }
    }
    for (const auto& [ref, operation] : operations) {
        engine::Component* component = ref.Get();
        if (component == nullptr || component->IsDestroying()) {
            continue;
        }
        const auto argument = ArgumentFor(*operation, event.argument);
        if (!argument) {
            // Says both kinds: the clip file or the operation's signature is what to fix.
            log::Warning("Animation event '" + event.functionName + "' of clip '" + clip.name +
                             "' gives " + Given(event.argument) + ", but its operation takes " +
                             std::string(scene_data::ArgumentWithArticle(operation->parameter)),
                         component->Context());
            // Counts as handled because the warning above already tells of it; otherwise the event
            // could also be logged as having no receiver.
            handled = true;
            continue;
        }
        // Set before the call, so an operation that throws still counts as found.
        handled = true;
        object.engine().Invoke(*component, [&, operation = operation] {
            operation->call(*component, *argument ? &**argument : nullptr);
        });
    }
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
    // The pair is stored only when nothing handled the event, and emplace reports true only for a
    // new pair: 10 unhandled sends of one event from one clip log 1 line.
    if (!handled && _reported.emplace(clip.name, event.functionName).second) {
        log::Warning(std::string(WARNING_NoReceiver) + "'" + event.functionName + "' of clip '" +
                         clip.name + "'",
                     source.Context());
    }
}

}  // namespace vornik::animation
