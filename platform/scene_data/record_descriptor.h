#pragma once

// The scene fields of a described type (a component or a plain struct used as a record): each
// field's name, its value type, an optional editor range and how to reach it in an instance.
// Made from the type's Describe (describer.h); one static descriptor per type.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene_data/valid_range.h"
#include "platform/scene_data/value_type.h"
#include "platform/scene_data/write_context.h"

namespace vornik::engine {
class CloneMap;
}

namespace vornik::scene_data {

class ReadContext;
template <class T>
class Describer;

// The range the inspector's slider offers; scene files are not held to it.
struct EditorRange {
    double min = 0;
    double max = 1;
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::optional<EditorRange> range;
    // What a file may give at all (valid_range.h); outside it the read is an error and the
    // field keeps what it had.
    std::optional<ValidRange> valid;
    // Reads the field and holds it to `valid`; set for the kinds of value a range applies to.
    void (*readValid)(void* value, const nlohmann::json& json, ReadContext& context,
                      const ValidRange& valid) = nullptr;
    // The field inside an instance; the instance is given as a pointer to the described type
    // itself (ComponentDescriptor::Self turns a Component into one).
    std::function<void*(void* owner)> access;

    void* In(void* owner) const { return access(owner); }
    const void* In(const void* owner) const { return access(const_cast<void*>(owner)); }
};

class RecordDescriptor {
  public:
    // The type's name without namespaces, as scene files write it.
    const std::string& typeName() const { return _typeName; }
    // In the order Describe gave them.
    std::span<const FieldInfo> fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    // Whether any field holds references that a copy must remap.
    bool HasReferences() const;

    // Reads {"field": value, ...}: every field named, in the file's order. An unknown name, or
    // a value of the wrong kind, is reported and skipped; the other fields are still read.
    void ReadFields(void* owner, const nlohmann::json& fields, ReadContext& context) const;
    nlohmann::json WriteFields(const void* owner, const WriteContext& context) const;
    void CopyFields(const void* from, void* to) const;
    void RemapFields(void* owner, const engine::CloneMap& map) const;

  protected:
    template <class T>
    friend class Describer;

    std::string _typeName;
    std::vector<FieldInfo> _fields;
};

}  // namespace vornik::scene_data
