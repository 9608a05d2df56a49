#pragma once

// The base of every behaviour placed on a scene object. The engine calls a component at fixed
// moments; the rules (frame phases in engine.h):
//
//     moment        | when
//     --------------+-----------------------------------------------------------------------
//     Awake         | once, when the object is first effectively active (at scene load or
//                   | instantiation after the whole tree exists, at AddComponent on an active
//                   | object, or later when the object is activated); enabled or not
//     OnEnable      | after Awake, and whenever enabled && object effectively active becomes true
//     Start         | once, in the start phase of the next frame that finds it enabled and active,
//                   | before its first FixedUpdate or Update
//     FixedUpdate   | each fixed step, once started, while enabled and active
//     Update        | each frame, once started, while enabled and active
//     OnDisable     | whenever enabled && effectively active becomes false, and before OnDestroy
//     OnDestroy     | at the end of the frame in which it (or its object) was destroyed, if it
//                   | was ever awoken; also when its scene is unloaded or the engine ends
//
// After Destroy a component receives no FixedUpdate or Update; lookups still find it until the
// end of the frame. Routines started by a component stop when its object stops being effectively
// active or is destroyed; disabling the component alone does not stop them. An exception escaping
// any of these callbacks is logged at error level with Context() and the frame goes on.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/pointer_event_data.h"
#include "platform/engine/ref.h"

namespace vornik::physics3d {
class Collider;
}
namespace vornik::physics2d {
class Collider2D;
class Collision2D;
}  // namespace vornik::physics2d

namespace vornik::engine {

class CloneMap;
class Engine;
class Routine;
class RoutineHandle;
class SceneObject;
class Transform;

class Component : public RefTarget {
  public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    // The object this component sits on. Valid from Awake on (not inside the constructor).
    SceneObject& object() const { return *_object; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object effectively active.
    bool isActiveAndEnabled() const;
    // Destroy has been called on it or its object; it goes at the end of the frame.
    bool IsDestroying() const;

    // The type's name without namespaces, for the log and the inspector.
    virtual std::string TypeName() const;
    // "<object name> (<type name>)": the log context of lines about this component.
    std::string Context() const;

    // Runs the routine's first step at once. On an object that is not effectively active the
    // routine is not started (a warning is logged) and the handle names none.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Instantiate copies a component through Clone: a copy of its settings, not yet attached
    // (see Cloneable below). The default cannot be copied: Instantiate logs an error naming the
    // type and leaves the component out of the copy.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Called on each copy after the whole tree has been copied, before any Awake: point
    // references into the original tree at their copies (CloneMap::Remap).
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // Contacts, delivered by the physics modules after each step (to the components of the
    // collider's object, enabled or not).
    virtual void OnTriggerEnter(physics3d::Collider& /*other*/) {}
    virtual void OnTriggerExit(physics3d::Collider& /*other*/) {}
    virtual void OnCollisionEnter2D(const physics2d::Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const physics2d::Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(physics2d::Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(physics2d::Collider2D& /*other*/) {}

    // Pointer callbacks, routed by the UI event system to components whose PointerEventMask has
    // the matching bit (PointerEvents).
    virtual unsigned PointerEventMask() const { return kPointerNone; }
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& /*data*/) {}

  protected:
    Component() = default;
    // A copy keeps the settings (enabled and the derived type's fields) but none of the
    // original's identity or lifecycle state.
    Component(const Component& other) : RefTarget(), _enabled(other._enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults tell the engine the type has none, so that phase stops calling it; an
    // override never calls them.
    virtual void FixedUpdate() { _lacksFixedUpdate = true; }
    virtual void Update() { _lacksUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;            // Awake has run (or is running)
    bool _on = false;                // OnEnable ran and OnDisable has not since
    bool _started = false;           // Start has run (or is running)
    bool _inStartQueue = false;      // waiting for the start phase
    bool _destroying = false;        // Destroy was called on the component itself
    bool _halted = false;            // it or its object is being destroyed: no more dispatch
    bool _lacksUpdate = false;       // the default Update ran
    bool _lacksFixedUpdate = false;  // the default FixedUpdate ran
};

// Gives a component type a Clone that copies it with its copy constructor:
//     class Spinner : public Cloneable<Spinner> { ... };
// Refs copied this way still point at the original's targets until RemapReferences maps those
// inside the copied tree.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace vornik::engine

// Component's lookup templates are defined there, once SceneObject is complete.
#include "platform/engine/scene_object.h"
