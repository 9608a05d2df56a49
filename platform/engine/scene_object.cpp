/*
 * Ties a node of the hierarchy to its engine: changes to activity, parent or component list are
 * made on the node, then passed to the engine, which carries their effects through the subtree.
 * Teardown runs the other way, with the engine told to forget each component and then the object
 * itself before their memory goes.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace vornik::engine {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : name(std::move(name)), _engine(&engine), _scene(&scene) {}

SceneObject::~SceneObject() {
    // Children first, so every component goes while its object still exists.
    _children.clear();
    // Forget takes a reference, so it has to run on each component before the clear below deletes
    // them.
    for (auto& component : _components) {
        _engine->Forget(*component);
    }
    _components.clear();
    _engine->Forget(*this);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _engine->PropagateActivity(*this);
}

SceneObject* SceneObject::GetChild(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

std::size_t SceneObject::GetSiblingIndex() const {
    const auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == _parent) {
        return;
    }
    // A cycle would leave upward walks such as IsChildOf without an end. IsChildOf counts the
    // object itself, so this test covers self-parenting too.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        _engine->ReportError("cannot parent an object under itself or its descendant", name);
        return;
    }
    // Read before Reparent, because afterwards the same calls would answer for the new chain of
    // parents.
    const glm::vec3 position = _transform.position();
    const glm::quat rotation = _transform.rotation();
    const glm::vec3 scale = _transform.lossyScale();
    _engine->Reparent(*this, parent, parent != nullptr ? *parent->_scene : *_scene);
    if (keepWorldPose) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        const glm::vec3 parentScale =
            parent != nullptr ? parent->_transform.lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 2 under a parent scaled by 4 gives
        // a local 0.5. An axis where the parent's scale is 0 cannot be divided, so it takes the
        // world scale as it is.
        for (int axis = 0; axis < 3; ++axis) {
            _transform.localScale[axis] =
                parentScale[axis] != 0.0f ? scale[axis] / parentScale[axis] : scale[axis];
        }
    }
    // The new ancestors may differ in activity from the old ones, even though the object's own
    // flag is unchanged.
    _engine->PropagateActivity(*this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    if (component == nullptr) {
        return nullptr;
    }
    Component* added = component.get();
    added->_object = this;
    added->_halted = _destroying;
    _components.push_back(std::move(component));
    _engine->OrderChanged();
    // Comes last, since Awake and OnEnable may run before the caller gets the component back, and
    // they need its object pointer and its place in the list.
    _engine->Refresh(*added);
    return added;
}

}  // namespace vornik::engine
