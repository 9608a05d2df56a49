/*
 * Calls a component's operations by name and copies components through their described fields.
 * Invoke checks the name, the instance and the argument in that order before anything runs.
 * Cloning a tree takes two steps: Clone copies the fields, and Remap later redirects the
 * references, once the map of copies is known.
 */
#include "platform/scene_data/component_descriptor.h"

#include <stdexcept>

#include "platform/engine/component.h"

namespace vornik::scene_data {

const OperationInfo* ComponentDescriptor::FindOperation(std::string_view name) const {
    for (const OperationInfo& operation : _operations) {
        if (operation.name == name) {
            return &operation;
        }
    }
    return nullptr;
}

void ComponentDescriptor::Invoke(engine::Component& component, std::string_view name,
                                 const std::optional<Constant>& argument) const {
    const OperationInfo* operation = FindOperation(name);
    if (operation == nullptr) {
        throw std::invalid_argument(_typeName + " has no operation \"" + std::string(name) + "\"");
    }
    // Must come before the call, since the operation requires a component of the described type.
    if (!IsInstance(component)) {
        throw std::invalid_argument("the component is not a " + _typeName);
    }
    if (operation->parameter == ArgumentKind::None) {
        // A constant given to an operation without a parameter is dropped, as a binding's is.
        operation->call(component, nullptr);
        return;
    }
    // Stays empty both when no argument was given and when its kind doesn't fit; the message below
    // tells the two apart.
    const std::optional<Constant> passed =
        argument ? ConvertConstant(*argument, operation->parameter) : std::nullopt;
    if (!passed) {
        throw std::invalid_argument(
            _typeName + "." + operation->name + " takes " +
            std::string(ArgumentWithArticle(operation->parameter)) + " argument" +
            (argument ? std::string(", not ") + std::string(ArgumentWithArticle(KindOf(*argument)))
                      : std::string()));
    }
    // The pointer refers to a local, so it is valid only for the duration of the call.
    operation->call(component, &*passed);
}

std::unique_ptr<engine::Component> ComponentDescriptor::Clone(
    const engine::Component& original) const {
    std::unique_ptr<engine::Component> copy = Create();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetEnabled(original.enabled());  // not attached yet: only the flag changes
    CopyFields(Self(original), Self(*copy));
    // Comes after the copying, because the edit rule has to see the fields' final values.
    Edited(*copy);
    return copy;
}

void ComponentDescriptor::Remap(engine::Component& component, const engine::CloneMap& map) const {
    RemapFields(Self(component), map);
}

}  // namespace vornik::scene_data
