/*
 * Connects scene events to component operations by name, and turns the bindings into JSON and
 * back. ReadBindings handles each entry in turn: it checks the shape, resolves the target
 * component, finds its descriptor, converts the constant and lets Bind make the final checks. An
 * entry that fails is reported and left out, and the rest are still read. Bind also serves
 * SceneEvent::Bind, so bindings made by code pass the same checks as those from files.
 */
#include "platform/scene_data/scene_event.h"

#include "platform/engine/scene_object.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::scene_data::detail {

bool Bind(SceneEventBinding& binding, engine::Component& target, const ComponentDescriptor& type,
          std::string_view operation, std::optional<Constant> argument, ArgumentKind eventArgument,
          std::string* message) {
    // Callers may pass no message when the reason does not interest them.
    const auto fail = [&](std::string text) {
        if (message != nullptr) {
            *message = std::move(text);
        }
        return false;
    };
    const OperationInfo* found = type.FindOperation(operation);
    if (found == nullptr) {
        return fail(type.typeName() + " has no operation \"" + std::string(operation) + "\"");
    }
    // The operation will be called on this target, so the target has to be an instance of the type
    // the operation was looked up in.
    if (!type.IsInstance(target)) {
        return fail("the target is not a " + type.typeName());
    }
    // Stays empty when the operation takes no parameter or the event is to supply the value; in
    // the second case Raise converts the event's first argument each time.
    std::optional<Constant> passed;
    if (found->parameter != ArgumentKind::None) {
        // A constant takes precedence over the event's argument and is converted once, here, so
        // that Raise can pass it as it is.
        if (argument) {
            passed = ConvertConstant(*argument, found->parameter);
            if (!passed) {
                return fail(type.typeName() + "." + found->name + " takes " +
                            std::string(ArgumentWithArticle(found->parameter)) + " argument, not " +
                            std::string(ArgumentWithArticle(KindOf(*argument))));
            }
        } else if (eventArgument == ArgumentKind::None ||
                   !ConvertConstant(eventArgument == ArgumentKind::Bool  ? Constant(false)
                                    : eventArgument == ArgumentKind::Int ? Constant(0)
                                    : eventArgument == ArgumentKind::Float
                                        ? Constant(0.0f)
                                        : Constant(std::string()),
                                    found->parameter)) {
            return fail(type.typeName() + "." + found->name + " takes " +
                        std::string(ArgumentWithArticle(found->parameter)) +
                        " argument and the event passes none that fits; give \"argument\"");
        }
    }
    // Written only after the checks have passed, which leaves the binding unchanged on failure.
    // The descriptor and operation are kept as pointers, so both must outlive the binding.
    binding.target = engine::Ref<engine::Component>(&target);
    binding.descriptor = &type;
    binding.operation = found;
    binding.argument = std::move(passed);
    return true;
}

void ReadBindings(std::vector<SceneEventBinding>& bindings, const nlohmann::json& json,
                  ReadContext& context, ArgumentKind eventArgument) {
    // Null adds nothing and is no error. FieldTraits::Read starts from an empty list, so null
    // clears the event's bindings.
    if (json.is_null()) {
        return;
    }
    if (!json.is_array()) {
        return WrongKind(context, "a list of bindings [{\"target\": ..., \"operation\": ...}]",
                         json);
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Errors below are placed at the entry, as in "onPressed[0]".
        PathScope at(context, "[" + std::to_string(i) + "]");
        const nlohmann::json& entry = json[i];
        // The order matters: indexing a const JSON object by a key it lacks is undefined, so
        // contains comes before the look at "operation".
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation") ||
            !entry["operation"].is_string()) {
            WrongKind(context,
                      "a binding {\"target\": {\"ref\": ...}, \"operation\": \"Name\"[, "
                      "\"argument\": ...]}",
                      entry);
            continue;
        }
        for (const auto& [key, value] : entry.items()) {
            if (key != "target" && key != "operation" && key != "argument") {
                // An extra key is reported, but the binding is still made.
                context.Error("unknown key \"" + key + "\" in a binding");
            }
        }
        const std::string operation = entry["operation"].get<std::string>();
        const nlohmann::json& target = entry["target"];
        engine::Component* component = nullptr;
        if (target.is_object() && target.contains("component")) {
            // The match accepts every component, since here the operation decides what fits, not a
            // field's type.
            component = context.ResolveComponent(
                target, ComponentMatch{"component", [](const engine::Component&) { return true; }});
        } else if (engine::SceneObject* object = context.ResolveObject(target)) {
            // Without a type, the first component of the object that has the operation.
            for (const auto& candidate : object->components()) {
                // Unregistered components have no descriptor and are passed over in this search.
                // When the target names its component, the same lack is an error further down.
                const ComponentDescriptor* type = context.Registry().Find(*candidate);
                if (type != nullptr && type->FindOperation(operation) != nullptr) {
                    component = candidate.get();
                    break;
                }
            }
            if (component == nullptr) {
                context.Error("no component of object \"" + object->name +
                              "\" has an operation \"" + operation + "\"");
                continue;
            }
        }
        if (component == nullptr) {
            continue;  // an empty target, or one already reported
        }
        const ComponentDescriptor* type = context.Registry().Find(*component);
        if (type == nullptr) {
            context.Error(component->TypeName() + " is not a registered component type");
            continue;
        }
        std::optional<Constant> argument;
        if (entry.contains("argument")) {
            const nlohmann::json& value = entry["argument"];
            // An unknown operation is not reported here; Bind does that, if the argument can be
            // read at all.
            const OperationInfo* found = type->FindOperation(operation);
            const ArgumentKind kind = found != nullptr ? found->parameter : ArgumentKind::None;
            if (found != nullptr && kind == ArgumentKind::None) {
                // It would be dropped at every raise, which is not what whoever wrote it meant.
                context.Error(type->typeName() + "." + found->name +
                              " takes no argument; leave \"argument\" out");
                continue;
            }
            if (value.is_boolean()) {
                // The JSON value picks the constant's kind, except that a whole number for a Float
                // parameter is read as Float at once. So 2 becomes an Int for an int operation and
                // a Float for SetValue(float), while 2.5 is read as Float for either and left to
                // Bind to convert or refuse.
                argument = Constant(value.get<bool>());
            } else if (value.is_number_integer() && kind != ArgumentKind::Float) {
                argument = ConstantFromJson(value, ArgumentKind::Int);
            } else if (value.is_number()) {
                argument = ConstantFromJson(value, ArgumentKind::Float);
            } else if (value.is_string()) {
                argument = Constant(value.get<std::string>());
            }
            // A number gets here without an argument when ConstantFromJson gave none, so the
            // message speaks of range and not of kind.
            if (!argument && value.is_number()) {
                context.Error("out of range: the argument " + value.dump() +
                              " does not fit the operation");
                continue;
            }
            // Left are null, lists and objects. A null argument is therefore an error, not a way
            // to ask for the event's own value.
            if (!argument) {
                WrongKind(context, "a bool, whole number, number or string argument", value);
                continue;
            }
        }
        SceneEventBinding binding;
        std::string message;
        if (!Bind(binding, *component, *type, operation, std::move(argument), eventArgument,
                  &message)) {
            context.Error(message);
            continue;
        }
        bindings.push_back(std::move(binding));
    }
}

nlohmann::json WriteBindings(std::span<const SceneEventBinding> bindings) {
    nlohmann::json list = nlohmann::json::array();
    for (const SceneEventBinding& binding : bindings) {
        nlohmann::json entry;
        entry["target"] = WriteComponentRef(binding.target.Get());
        // A binding that was never bound has no operation and is written with an empty name.
        entry["operation"] = binding.operation != nullptr ? binding.operation->name : "";
        // The key is left out when there is no constant, because its absence is what makes a
        // binding take the event's argument when read back.
        if (binding.argument) {
            std::visit([&](const auto& value) { entry["argument"] = value; }, *binding.argument);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace vornik::scene_data::detail
