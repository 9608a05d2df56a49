#pragma once

// Routes touches and the mouse to the user-interface objects under them, once per frame in the
// engine's input phase. The first enabled EventSystem on an active object does the routing;
// with none (or with it disabled) no pointer event reaches any object.
//
//     press    the topmost raycast target under the pointer (see Canvas for what is on top);
//              from its object up through the ancestors, the first object with an enabled
//              component that handles presses gets OnPointerDown on every such component
//     drag     while held, each frame the pointer moved: OnDrag to the nearest object with a
//              drag handler found from the press, wherever the pointer now is
//     release  OnPointerUp to the object that got the press, wherever the pointer now is
//     click    then OnPointerClick to it, if the release is over that same object's click
//              handling (a canceled touch never clicks)
//     hover    Selectables under the mouse, or under a finger while it is down, are told
//              when the pointer enters and leaves them; looked at when the pointer goes down
//              or moves (what slides under a pointer that stays still is noticed at its next
//              move)
//
// Touches are routed when there are any, the mouse (pointer id -1) otherwise, once the host has
// reported one. A press that was held when the event system was disabled is forgotten: its
// release reaches nothing.
//
// A frame in which no pointer moves, goes down or comes up costs no raycast: each raycast walks
// the toolkit's kept drawing order (UiSystem) from the top and stops at the first hit.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"

namespace vornik::engine {
class Engine;
class Input;
class SceneObject;
}  // namespace vornik::engine

namespace vornik::ui {

class Graphic;

class EventSystem : public scene_data::Described<EventSystem> {
  public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) : Described(other) {}

    // The event system that routes this frame's pointers, or null.
    static EventSystem* current(engine::Engine& engine);

    // The raycast targets under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(engine::Engine& engine, glm::vec2 screen);
    // The object of the topmost raycast target under a screen point, or null.
    static engine::SceneObject* RaycastTopmost(engine::Engine& engine, glm::vec2 screen);

    // Whether a pointer is held on some object (a press that reached a handler).
    bool IsPointerPressing(int pointerId) const;
    // The object the latest press that reached a handler went to, held or not (a click plays on
    // release), or null once it is gone: what the preview names as the control of a vibration.
    engine::SceneObject* LastPressed() const { return _lastPress.Get(); }
    // Whether any pointer is held on some object: a press a control took.
    bool IsAnyPointerPressing() const;

    // The input phase's work: called by the toolkit's input hook.
    void Process(const engine::Input& input);

    std::string TypeName() const override { return "EventSystem"; }

    template <class D>
    static void Describe(D&) {}

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Pointer {
        int id = 0;
        glm::vec2 pressPosition{0};
        glm::vec2 lastPosition{0};
        engine::Ref<engine::SceneObject> press;  // got OnPointerDown (or is the click handler)
        engine::Ref<engine::SceneObject> drag;
        engine::Ref<engine::SceneObject> hover;  // the Selectable object under the pointer
        bool pressing = false;
        bool placed = false;  // lastPosition is where it was seen last
    };

    Pointer& PointerFor(int id);
    void ProcessPointer(int id, glm::vec2 position, bool pressed, bool released, bool canceled,
                        bool hoverWhileUp);
    void UpdateHover(Pointer& pointer, engine::SceneObject* hit, glm::vec2 position);

    std::vector<Pointer> _pointers;
    engine::Ref<engine::SceneObject> _lastPress;
};

}  // namespace vornik::ui
