/*
 * Turns the frame's touches or mouse state into pointer calls on user-interface components.
 * Process hands each pointer to ProcessPointer, which raycasts the graphics from the top down,
 * climbs from the hit object to the nearest handler, and delivers hover, down, drag, up and click.
 * _pointers carries each pointer's press, drag and hover targets from one call to the next. A
 * handler may disable this component in the middle of a delivery, which empties _pointers, so
 * state is stored before a delivery or after a fresh lookup of the pointer.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace vornik::ui {

namespace {

using engine::Component;
using engine::PointerEventData;
using engine::SceneObject;

// The mask is tested first, so a component that doesn't ask for this kind costs no state checks. A
// disabled or dying component counts as absent, which lets FindHandler go on to an ancestor.
bool Handles(const Component& component, unsigned kind) {
    return (component.PointerEventMask() & kind) != 0 && component.isActiveAndEnabled() &&
           !component.IsDestroying();
}

// The object itself or its nearest ancestor with a live handler of this kind.
SceneObject* FindHandler(SceneObject* object, unsigned kind) {
    for (SceneObject* at = object; at != nullptr; at = at->parent()) {
        for (const auto& component : at->components()) {
            if (Handles(*component, kind)) {
                return at;
            }
        }
    }
    return nullptr;
}

// The components of an object that pass `keep`, as references taken before any is called: a
// call may add components or destroy them. Room for the usual few without the heap.
template <typename T>
class Snapshot {
  public:
    // Matches past the inline eight spill into _more: with ten matches, 0 to 7 sit in _inline and
    // 8 and 9 become _more[0] and _more[1].
    template <typename Keep>
    Snapshot(const SceneObject& object, Keep&& keep) {
        for (const auto& component : object.components()) {
            if (T* match = keep(*component)) {
                if (_count < _inline.size()) {
                    _inline[_count] = match;
                } else {
                    _more.emplace_back(match);
                }
                ++_count;
            }
        }
    }
    // Passes null for a component destroyed since the snapshot was taken, so visitors must check
    // before use.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t i = 0; i < _count; ++i) {
            visit(i < _inline.size() ? _inline[i].Get() : _more[i - _inline.size()].Get());
        }
    }

  private:
    std::array<engine::Ref<T>, 8> _inline;
    std::vector<engine::Ref<T>> _more;
    std::size_t _count = 0;
};

// Calls every live handler of this kind on the object. Handlers may change the object (disable
// a component, destroy it), so each one is checked again right before its call.
template <typename Call>
void Deliver(SceneObject* object, unsigned kind, Call&& call) {
    if (object == nullptr) {
        return;
    }
    const Snapshot<Component> handlers(*object, [&](Component& component) {
        return Handles(component, kind) ? &component : nullptr;
    });
    handlers.ForEach([&](Component* component) {
        if (component != nullptr && Handles(*component, kind)) {
            object->engine().Invoke(*component, [&] { call(*component); });
        }
    });
}

// The nearest enabled Selectable at or above the hit, so a pointer over a button's label hovers
// the button. A disabled one is passed over and the climb continues.
Selectable* HoverTarget(SceneObject* hit) {
    for (SceneObject* at = hit; at != nullptr; at = at->parent()) {
        for (const auto& component : at->components()) {
            auto* selectable = dynamic_cast<Selectable*>(component.get());
            if (selectable != nullptr && selectable->isActiveAndEnabled()) {
                return selectable;
            }
        }
    }
    return nullptr;
}

// An exit also reaches selectables that have been disabled since their enter, so they can drop
// their highlight; an enter goes to enabled ones alone.
void DeliverHover(SceneObject* object, bool enter, const PointerEventData& data) {
    if (object == nullptr) {
        return;
    }
    const Snapshot<Selectable> targets(
        *object, [](Component& component) { return dynamic_cast<Selectable*>(&component); });
    targets.ForEach([&](Selectable* selectable) {
        if (selectable == nullptr || (enter && !selectable->isActiveAndEnabled())) {
            return;
        }
        object->engine().Invoke(*selectable, [&] {
            if (enter) {
                selectable->OnPointerEnter(data);
            } else {
                selectable->OnPointerExit(data);
            }
        });
    });
}

}  // namespace

namespace {

// A graphic a mask clips takes presses only where it shows.
bool Unclipped(const Graphic& graphic, glm::vec2 screen) {
    const std::optional<Rect> clip = graphic.clipRect();
    return !clip || clip->Contains(screen);
}

}  // namespace

// Null when the engine has no UiSystem, as well as when the UiSystem has no current event system.
EventSystem* EventSystem::current(engine::Engine& engine) {
    UiSystem* ui = engine.FindService<UiSystem>();
    return ui != nullptr ? ui->currentEventSystem() : nullptr;
}

// Walks the drawing order backwards, so the first hit is the graphic on top.
std::vector<Graphic*> EventSystem::RaycastAll(engine::Engine& engine, glm::vec2 screen) {
    std::vector<Graphic*> hits;
    const std::vector<Graphic*>& graphics = Canvas::GraphicsInDrawOrder(engine);
    for (auto at = graphics.rbegin(); at != graphics.rend(); ++at) {
        Graphic* graphic = *at;
        if (!graphic->raycastTarget) {
            continue;
        }
        const RectTransform* rect = graphic->rectTransform();
        if (rect != nullptr && rect->ContainsScreenPoint(screen) && Unclipped(*graphic, screen)) {
            hits.push_back(graphic);
        }
    }
    return hits;
}

// The same tests as RaycastAll, stopping at the first hit without building a list. A raycast
// target with no handler still blocks what is drawn beneath it, because the handler search climbs
// its ancestors and never looks at the graphics below.
SceneObject* EventSystem::RaycastTopmost(engine::Engine& engine, glm::vec2 screen) {
    const std::vector<Graphic*>& graphics = Canvas::GraphicsInDrawOrder(engine);
    for (auto at = graphics.rbegin(); at != graphics.rend(); ++at) {
        const Graphic* graphic = *at;
        if (!graphic->raycastTarget) {
            continue;
        }
        const RectTransform* rect = graphic->rectTransform();
        if (rect != nullptr && rect->ContainsScreenPoint(screen) && Unclipped(*graphic, screen)) {
            return &graphic->object();
        }
    }
    return nullptr;
}

// A press that found no handler has `pressing` set but an empty `press`, and so doesn't count: a
// tap on the bare scene gives false. The mouse has id -1.
bool EventSystem::IsPointerPressing(int pointerId) const {
    for (const Pointer& pointer : _pointers) {
        if (pointer.id == pointerId && pointer.pressing && pointer.press) {
            return true;
        }
    }
    return false;
}

bool EventSystem::IsAnyPointerPressing() const {
    for (const Pointer& pointer : _pointers) {
        if (pointer.pressing && pointer.press) {
            return true;
        }
    }
    return false;
}

void EventSystem::Awake() {
    engine().Service<UiSystem>();
}

void EventSystem::OnEnable() {
    engine().Service<UiSystem>().Join(*this);
}

// May run inside one of ProcessPointer's own deliveries. The pointers are moved out before the
// exits are sent, so handlers already see no press, and ProcessPointer finds its pointer gone and
// stops.
void EventSystem::OnDisable() {
    engine().Service<UiSystem>().Leave(*this);
    // Presses are forgotten without a release: a disabled event system delivers nothing. The
    // controls under the pointers are told it left, so none stays highlighted.
    const std::vector<Pointer> pointers = std::exchange(_pointers, {});
    for (const Pointer& pointer : pointers) {
        PointerEventData data;
        data.pointerId = pointer.id;
        data.position = pointer.lastPosition;
        DeliverHover(pointer.hover.Get(), false, data);
    }
}

// Adding a pointer can move the others in memory, so references from earlier calls don't survive
// this one.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& pointer : _pointers) {
        if (pointer.id == id) {
            return pointer;
        }
    }
    _pointers.push_back(Pointer{});
    _pointers.back().id = id;
    return _pointers.back();
}

// While there is at least one touch the mouse is not processed.
void EventSystem::Process(const engine::Input& input) {
    if (!input.touches().empty()) {
        for (const engine::Touch& touch : input.touches()) {
            if (!isActiveAndEnabled()) {
                return;  // a handler switched routing off
            }
            const bool ended = touch.phase == engine::TouchPhase::Ended;
            const bool canceled = touch.phase == engine::TouchPhase::Canceled;
            ProcessPointer(touch.fingerId, touch.position, touch.phase == engine::TouchPhase::Began,
                           ended || canceled, canceled, false);
        }
        // Fingers that are gone, and the mouse while touches are in use.
        const auto touches = input.touches();
        // Done after the loop, since ProcessPointer relies on a pointer's index staying put. A
        // finger that ended in this call is still among the touches, so its entry outlives the
        // call.
        std::erase_if(_pointers, [&](const Pointer& pointer) {
            return !pointer.pressing &&
                   std::none_of(touches.begin(), touches.end(), [&](const engine::Touch& touch) {
                       return touch.fingerId == pointer.id;
                   });
        });
        return;
    }
    if (!input.mousePresent()) {
        return;
    }
    const engine::PrimaryPointer mouse{input.GetMouseButton(0), input.GetMouseButtonDown(0),
                                       input.GetMouseButtonUp(0), input.mousePosition()};
    ProcessPointer(-1, mouse.position, mouse.pressed, mouse.released, false, true);
}

void EventSystem::ProcessPointer(int id, glm::vec2 position, bool pressed, bool released,
                                 bool canceled, bool hoverWhileUp) {
    engine::Engine& engine = this->engine();
    Pointer& pointer = PointerFor(id);
    const int index = static_cast<int>(&pointer - _pointers.data());
    // `placed` makes a new pointer count as moved even if it first appears exactly at the default
    // lastPosition.
    const bool moved = !pointer.placed || position != pointer.lastPosition;
    pointer.placed = true;
    // What is under the pointer matters to a press and to hover after a move; a pointer that
    // stays still (held or not) is not raycast again.
    const bool hovering = (hoverWhileUp || pressed || pointer.pressing) && (pressed || moved);
    SceneObject* hit = pressed || hovering ? RaycastTopmost(engine, position) : nullptr;

    PointerEventData data;
    data.pointerId = id;
    data.position = position;
    // The stored pressPosition is updated only further down, so a new press supplies its own. Its
    // delta is zero: a finger last seen at (100, 100) that lands at (500, 300) must not report a
    // jump of (400, 200).
    data.pressPosition = pressed ? position : pointer.pressPosition;
    data.delta = pressed ? glm::vec2(0) : position - pointer.lastPosition;

    // Handlers may add pointers (never here) or disable this system (clearing _pointers), so
    // the pointer is looked up again by index after every delivery.
    auto alive = [&]() -> Pointer* {
        return index < static_cast<int>(_pointers.size()) && _pointers[index].id == id
                   ? &_pointers[index]
                   : nullptr;
    };

    // Hover comes before the press, so a control gets its enter before its down.
    if (hovering) {
        UpdateHover(pointer, hit, position);
    }
    Pointer* current = alive();
    if (current == nullptr) {
        return;
    }

    if (pressed) {
        // The nearest down handler takes the press, and a click handler only when there is none.
        // If an object handles down but not click, a click handler above it gets no click, as the
        // release compares against this object.
        SceneObject* down = FindHandler(hit, engine::kPointerDown);
        current->pressPosition = position;
        current->press = down != nullptr ? down : FindHandler(hit, engine::kPointerClick);
        if (current->press) {
            _lastPress = current->press;
        }
        // Searched separately from the press, so pressing a button inside a draggable parent
        // presses the button and drags the parent.
        current->drag = FindHandler(hit, engine::kPointerDrag);
        // Stored before the delivery, because `current` may dangle once a handler has run.
        current->pressing = true;
        current->lastPosition = position;
        Deliver(down, engine::kPointerDown,
                [&](Component& component) { component.OnPointerDown(data); });
        return;
    }
    if (!current->pressing) {
        current->lastPosition = position;
        return;
    }
    if (!released) {
        // There is no minimum distance: any change of position is a drag. data.delta was computed
        // above, so lastPosition can be updated first.
        if (position != current->lastPosition) {
            current->lastPosition = position;
            Deliver(current->drag.Get(), engine::kPointerDrag,
                    [&](Component& component) { component.OnDrag(data); });
        }
        return;
    }

    // The press is taken out and cleared before OnPointerUp, so a handler asking IsPointerPressing
    // for this pointer gets false.
    SceneObject* pressedObject = current->press.Get();
    current->pressing = false;
    current->press.Reset();
    current->drag.Reset();
    current->lastPosition = position;
    Deliver(pressedObject, engine::kPointerUp,
            [&](Component& component) { component.OnPointerUp(data); });
    // Raycasts afresh, as `hit` is null for a pointer that hasn't moved and the up handlers may
    // have changed what is on top. Pressing a button's label and releasing on its edge still
    // clicks, since both climb to the same button. A canceled touch gets its up but no click.
    if (!canceled && pressedObject != nullptr &&
        FindHandler(EventSystem::RaycastTopmost(engine, position), engine::kPointerClick) ==
            pressedObject) {
        Deliver(pressedObject, engine::kPointerClick,
                [&](Component& component) { component.OnPointerClick(data); });
    }
    // A lifted finger is no longer over anything, so its hover ends here; the mouse keeps its
    // hover after a release.
    if (!hoverWhileUp) {
        if (Pointer* after = alive()) {
            UpdateHover(*after, nullptr, position);
        }
    }
}

// Compares objects, so moving between two children of one button sends nothing.
void EventSystem::UpdateHover(Pointer& pointer, SceneObject* hit, glm::vec2 position) {
    Selectable* target = HoverTarget(hit);
    SceneObject* now = target != nullptr ? &target->object() : nullptr;
    SceneObject* before = pointer.hover.Get();
    if (now == before) {
        return;
    }
    // Set before the exit and enter calls, whose handlers may clear _pointers and leave `pointer`
    // dangling.
    pointer.hover = now;
    PointerEventData data;
    data.pointerId = pointer.id;
    data.position = position;
    DeliverHover(before, false, data);
    DeliverHover(now, true, data);
}

}  // namespace vornik::ui
