/*
 * Walks a described type's field list to find, read, write, copy and remap the fields of one
 * instance. A field's access function gives its address and its ValueType works on that untyped
 * pointer, so owner must point to the described type itself, not to its Component base.
 */
#include "platform/scene_data/record_descriptor.h"

#include "platform/scene_data/read_context.h"

namespace vornik::scene_data {

const FieldInfo* RecordDescriptor::FindField(std::string_view name) const {
    for (const FieldInfo& field : _fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

bool RecordDescriptor::HasReferences() const {
    for (const FieldInfo& field : _fields) {
        if (field.type->remap != nullptr) {
            return true;
        }
    }
    return false;
}

void RecordDescriptor::ReadFields(void* owner, const nlohmann::json& fields,
                                  ReadContext& context) const {
    for (const auto& [name, value] : fields.items()) {
        // Opened before the lookup so that an unknown name is in the error's path too; the
        // continue below also closes it.
        PathScope at(context, name);
        const FieldInfo* field = FindField(name);
        if (field == nullptr) {
            context.Error("unknown field: " + _typeName + " has no field \"" + name + "\"");
            continue;
        }
        if (field->valid && field->readValid != nullptr) {
            field->readValid(field->In(owner), value, context, *field->valid);
        } else {
            field->type->read(field->In(owner), value, context);
        }
    }
}

nlohmann::json RecordDescriptor::WriteFields(const void* owner, const WriteContext& context) const {
    nlohmann::json fields = nlohmann::json::object();
    for (const FieldInfo& field : _fields) {
        // nlohmann's default object sorts its keys, so the written fields come out by name and not
        // in Describe's order.
        fields[field.name] = field.type->write(field.In(owner), context);
    }
    return fields;
}

void RecordDescriptor::CopyFields(const void* from, void* to) const {
    for (const FieldInfo& field : _fields) {
        field.type->copy(field.In(from), field.In(to));
    }
}

void RecordDescriptor::RemapFields(void* owner, const engine::CloneMap& map) const {
    for (const FieldInfo& field : _fields) {
        // A null remap marks a value type without references, the same test HasReferences makes.
        if (field.type->remap != nullptr) {
            field.type->remap(field.In(owner), map);
        }
    }
}

}  // namespace vornik::scene_data
