#pragma once

// An event that code subscribes to (as engine::Event) and that scene data can also bind: each
// binding names a target component and one of its public operations, optionally with a constant
// argument, the way controls and animation events call game operations.
//
//     class HapticButton : public scene_data::Described<HapticButton> {
//       public:
//         scene_data::SceneEvent<> onPressed;
//         template <class D> static void Describe(D& d) { d.Field("onPressed",
//         &HapticButton::onPressed); }
//     };
//     "onPressed": [{"target": {"ref": "player", "component": "Vibrator"},
//                    "operation": "PlayVibration", "argument": 2}]
//
// Raise calls the bindings first, in binding order, then the code subscribers in subscription
// order (engine::Event's rules). A binding without a constant passes the event's first argument
// when the operation takes one and the argument fits (a slider's value to SetValue(float)). A
// binding whose target has been destroyed is skipped. Raising with nothing bound and nobody
// subscribed does nothing. An exception from an operation leaves the raise, as from a subscriber.
//
// Copies of the component that owns the event (instantiation) copy the bindings, never the code
// subscribers.

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/clone_map.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/component_descriptor.h"
#include "platform/scene_data/constant.h"
#include "platform/scene_data/field_traits.h"

namespace vornik::scene_data {

struct SceneEventBinding {
    engine::Ref<engine::Component> target;
    const ComponentDescriptor* descriptor = nullptr;  // the target's
    const OperationInfo* operation = nullptr;         // one of descriptor's
    std::optional<Constant> argument;                 // of the operation's parameter kind
};

namespace detail {
template <class A>
Constant ToConstant(const A& value) {
    constexpr ArgumentKind kind = ArgumentKindOf<A>();
    if constexpr (kind == ArgumentKind::Bool) {
        return Constant(static_cast<bool>(value));
    } else if constexpr (kind == ArgumentKind::Int) {
        return Constant(static_cast<int>(value));
    } else if constexpr (kind == ArgumentKind::Float) {
        return Constant(static_cast<float>(value));
    } else {
        return Constant(std::string(value));
    }
}
void ReadBindings(std::vector<SceneEventBinding>& bindings, const nlohmann::json& json,
                  ReadContext& context, ArgumentKind eventArgument);
nlohmann::json WriteBindings(std::span<const SceneEventBinding> bindings);
// Fills in descriptor and operation; false (and nothing changes) when the operation is unknown
// or the argument does not fit. message says why.
bool Bind(SceneEventBinding& binding, engine::Component& target, const ComponentDescriptor& type,
          std::string_view operation, std::optional<Constant> argument, ArgumentKind eventArgument,
          std::string* message);
}  // namespace detail

template <class... Args>
class SceneEvent {
  public:
    SceneEvent() = default;
    SceneEvent(const SceneEvent&) = delete;
    SceneEvent& operator=(const SceneEvent&) = delete;
    SceneEvent(SceneEvent&&) = default;
    SceneEvent& operator=(SceneEvent&&) = default;

    // What a binding without a constant receives from a raise.
    static constexpr ArgumentKind kEventArgument = [] {
        if constexpr (sizeof...(Args) == 0) {
            return ArgumentKind::None;
        } else {
            return ArgumentKindOf<std::tuple_element_t<0, std::tuple<Args...>>>();
        }
    }();

    // Code subscribers, as engine::Event.
    template <class... S>
    engine::Subscription Subscribe(S&&... subscriber) {
        return _event.Subscribe(std::forward<S>(subscriber)...);
    }
    void Unsubscribe(engine::Subscription subscription) { _event.Unsubscribe(subscription); }
    template <class Owner, class Member>
    void Unsubscribe(Owner* owner, Member member) {
        _event.Unsubscribe(owner, member);
    }
    engine::EventSink<Args...> Sink() { return _event.Sink(); }

    // Binds an operation of a component, as scene data does. False when the component's type
    // has no such operation or the argument does not fit it (message says which).
    bool Bind(engine::Component& target, const ComponentDescriptor& type,
              std::string_view operation, std::optional<Constant> argument = std::nullopt,
              std::string* message = nullptr) {
        SceneEventBinding binding;
        if (!detail::Bind(binding, target, type, operation, std::move(argument), kEventArgument,
                          message)) {
            return false;
        }
        _bindings.push_back(std::move(binding));
        return true;
    }
    std::span<const SceneEventBinding> bindings() const { return _bindings; }
    void SetBindings(std::vector<SceneEventBinding> bindings) { _bindings = std::move(bindings); }
    void ClearBindings() { _bindings.clear(); }

    // Bindings plus code subscribers.
    std::size_t Count() const { return _bindings.size() + _event.Count(); }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        // By index over the bindings there were when the raise began: an operation may bind more.
        const std::size_t count = _bindings.size();
        for (std::size_t i = 0; i < count && i < _bindings.size(); ++i) {
            const SceneEventBinding& binding = _bindings[i];
            engine::Component* target = binding.target.Get();
            if (target == nullptr || binding.operation == nullptr) {
                continue;
            }
            const OperationInfo& operation = *binding.operation;
            if (operation.parameter == ArgumentKind::None) {
                operation.call(*target, nullptr);
            } else if (binding.argument) {
                operation.call(*target, &*binding.argument);
            } else {
                if constexpr (sizeof...(Args) > 0 && kEventArgument != ArgumentKind::None) {
                    const auto passed =
                        ConvertConstant(detail::ToConstant(First(args...)), operation.parameter);
                    if (passed) {
                        operation.call(*target, &*passed);
                    }
                }
            }
        }
        _event.Raise(args...);
    }

  private:
    template <class A, class... Rest>
    static const A& First(const A& first, const Rest&...) {
        return first;
    }

    std::vector<SceneEventBinding> _bindings;
    engine::Event<Args...> _event;
};

template <class... Args>
struct FieldTraits<SceneEvent<Args...>> {
    using Event = SceneEvent<Args...>;
    static constexpr FieldKind kind = FieldKind::Event;
    static std::string TypeName() { return "event"; }
    static void Read(Event& value, const nlohmann::json& json, ReadContext& context) {
        std::vector<SceneEventBinding> bindings;
        detail::ReadBindings(bindings, json, context, Event::kEventArgument);
        value.SetBindings(std::move(bindings));
    }
    static nlohmann::json Write(const Event& value, const WriteContext& /*context*/) {
        return detail::WriteBindings(value.bindings());
    }
    static void Copy(const Event& from, Event& to) {
        to.SetBindings({from.bindings().begin(), from.bindings().end()});
    }
    static void Remap(Event& value, const engine::CloneMap& map) {
        std::vector<SceneEventBinding> bindings(value.bindings().begin(), value.bindings().end());
        for (SceneEventBinding& binding : bindings) {
            map.Remap(binding.target);
        }
        value.SetBindings(std::move(bindings));
    }
};

}  // namespace vornik::scene_data
