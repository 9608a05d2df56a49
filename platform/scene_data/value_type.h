#pragma once

// A C++ type that scene fields can hold, seen without its type: how to read it from a scene
// file, write it back as JSON (the inspector shows and edits fields through these), copy it into
// a clone and point its references into a copied tree. One static ValueType per C++ type, made
// from its FieldTraits (field_traits.h) by ValueTypeOf<T>().

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene_data/field_kind.h"

namespace vornik::engine {
class CloneMap;
}

namespace vornik::scene_data {

class ReadContext;
class RecordDescriptor;
struct WriteContext;

struct ValueType {
    FieldKind kind = FieldKind::Int;
    // For messages and the inspector: "float", "list of TextAsset", "Ref<MobileHapticsVibration>".
    std::string typeName;
    const ValueType* element = nullptr;        // List: the element type
    const RecordDescriptor* record = nullptr;  // Record: the struct's fields
    std::vector<std::string> enumNames;        // Enum: the names, in declaration order of the table

    // All take a pointer to a value of the type itself.
    // Leaves the value as it was (after reporting) when the JSON does not fit.
    void (*read)(void* value, const nlohmann::json& json, ReadContext& context) = nullptr;
    nlohmann::json (*write)(const void* value, const WriteContext& context) = nullptr;
    void (*copy)(const void* from, void* to) = nullptr;
    // Null for types that hold no references.
    void (*remap)(void* value, const engine::CloneMap& map) = nullptr;
};

}  // namespace vornik::scene_data
