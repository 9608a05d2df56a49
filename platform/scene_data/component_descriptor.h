#pragma once

// A component type as scene data sees it: its name, how to make one, its scene fields, and the
// public operations that scene events and animation events may call by name, with at most one
// constant argument. The same descriptor loads components from files, clones them when a tree
// is copied, and lets the desktop host's inspector show them.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene_data/constant.h"
#include "platform/scene_data/record_descriptor.h"

namespace vornik::engine {
class CloneMap;
class Component;
}  // namespace vornik::engine

namespace vornik::scene_data {

struct OperationInfo {
    std::string name;
    ArgumentKind parameter = ArgumentKind::None;
    // component must be of the descriptor's type; argument is null exactly when parameter is
    // None, and otherwise holds a constant of the parameter's kind. Exceptions from the
    // operation propagate (callers run it through Engine::Invoke).
    std::function<void(engine::Component& component, const Constant* argument)> call;
};

class ComponentDescriptor : public RecordDescriptor {
  public:
    explicit ComponentDescriptor(std::type_index type) : _type(type) {}

    std::type_index type() const { return _type; }

    // Null for a type that cannot be made (abstract, or without a default constructor).
    std::unique_ptr<engine::Component> Create() const { return _create ? _create() : nullptr; }
    bool CanCreate() const { return static_cast<bool>(_create); }
    // Of this type or derived from it.
    bool IsInstance(const engine::Component& component) const { return _isInstance(component); }
    // The component as a pointer to the described type, for FieldInfo::In. component must be
    // an instance.
    void* Self(engine::Component& component) const { return _self(component); }
    const void* Self(const engine::Component& component) const {
        return _self(const_cast<engine::Component&>(component));
    }

    std::span<const OperationInfo> operations() const { return _operations; }
    const OperationInfo* FindOperation(std::string_view name) const;

    // Calls an operation by name with an optional constant. Throws std::invalid_argument when
    // there is no such operation or the argument does not fit its parameter (an int fits a
    // float parameter); exceptions from the operation propagate.
    void Invoke(engine::Component& component, std::string_view operation,
                const std::optional<Constant>& argument = std::nullopt) const;

    // A new component with the original's enabled flag and described fields, everything else as
    // its constructor makes it (what the component computes at creation is computed again);
    // references still point where the original's do until Remap. Null when it cannot be made.
    std::unique_ptr<engine::Component> Clone(const engine::Component& original) const;
    // Points the described references into a copied tree.
    void Remap(engine::Component& component, const engine::CloneMap& map) const;
    // Tells the component that scene data has just written its fields (a file read them, a copy
    // took them), so it can bring edited values back within its rules. Nothing for a type that
    // gave no edit rule (Describer::Edited).
    void Edited(engine::Component& component) const {
        if (_edited) {
            _edited(component);
        }
    }

  private:
    template <class T>
    friend class Describer;

    std::type_index _type;
    std::function<std::unique_ptr<engine::Component>()> _create;
    bool (*_isInstance)(const engine::Component&) = nullptr;
    void* (*_self)(engine::Component&) = nullptr;
    std::vector<OperationInfo> _operations;
    std::function<void(engine::Component&)> _edited;
};

}  // namespace vornik::scene_data
