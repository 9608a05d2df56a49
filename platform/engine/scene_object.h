#pragma once

// A node of a scene: name, tag, activity, a place in the hierarchy, a transform and an ordered
// list of components. Objects are made by Engine::CreateObject / Engine::Instantiate and owned by
// their parent (roots by their scene); refer to them through Ref<SceneObject>.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace vornik::engine {

class Engine;
class Scene;

class SceneObject : public RefTarget {
  public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    Engine& engine() const { return *_engine; }
    // The scene this object lives in (the engine's kept-objects scene once kept across loads).
    Scene& scene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool CompareTag(std::string_view other) const { return tag == other; }

    // The object's own flag; effectively active (activeInHierarchy) also needs every ancestor
    // active. SetActive runs Awake/OnEnable or OnDisable at once on the components whose state
    // changes, in hierarchy order, and stops the routines of components that go inactive.
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    SceneObject* parent() const { return _parent; }
    // In order. Changing the hierarchy while iterating this view invalidates it.
    std::span<const std::unique_ptr<SceneObject>> children() const { return _children; }
    std::size_t childCount() const { return _children.size(); }
    SceneObject* GetChild(std::size_t index) const;
    // The object's position among its siblings (or among its scene's roots).
    std::size_t GetSiblingIndex() const;
    // Moves the object under another one (null: a root of the parent's scene, or of its own
    // scene), as the last child. keepWorldPose keeps where it is in the world by changing its
    // local pose; otherwise the local pose is kept. Parenting under itself or a descendant is
    // refused with an error in the log.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // True for itself and every descendant.
    bool IsChildOf(const SceneObject& ancestor) const;

    // Destroy has been called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // In order of addition, including those waiting for the end of the frame to be removed.
    std::span<const std::unique_ptr<Component>> components() const { return _components; }

    // Constructs T with the arguments and attaches it. On an effectively active object its Awake
    // and OnEnable run before this returns (unless the object is part of a tree under
    // construction, see Engine::BuildScope); Start follows in the next start phase.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Takes a made component (as Clone returns it). Null is ignored.
    Component* AttachComponent(std::unique_ptr<Component> component);

    // First component of type T (or derived from it) on this object, or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    // This object first, then its ancestors up to the root; objects that are not effectively
    // active are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* at = this; at != nullptr; at = at->_parent) {
            if (includeInactive || at->_activeInHierarchy) {
                if (T* found = at->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // This object and its descendants in hierarchy order (depth first, parents before children,
    // children in order); inactive subtrees skipped unless includeInactive.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitComponents(includeInactive, [&](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                found.push_back(match);
            }
            return false;
        });
        return found;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents(includeInactive, [&](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found != nullptr;
        });
        return found;
    }

  private:
    friend class Engine;
    friend class Scene;

    SceneObject(Engine& engine, Scene& scene, std::string name);

    void Attach(std::unique_ptr<Component> component) { AttachComponent(std::move(component)); }

    // Calls visit on the components of this subtree in hierarchy order until it returns true.
    template <typename Visit>
    bool VisitComponents(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !_activeInHierarchy) {
            return false;
        }
        for (const auto& component : _components) {
            if (visit(*component)) {
                return true;
            }
        }
        for (const auto& child : _children) {
            if (child->VisitComponents(includeInactive, visit)) {
                return true;
            }
        }
        return false;
    }

    Engine* _engine;
    Scene* _scene;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{*this};
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _building = false;  // part of a tree under construction: no Awake yet
};

// Component's lookups, here because they need SceneObject complete.
template <typename T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return _object->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _object->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace vornik::engine
