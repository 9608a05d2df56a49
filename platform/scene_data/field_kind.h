#pragma once

// What a scene field holds, as the scene files write it and the inspector shows it.

#include <string_view>

namespace vornik::scene_data {

enum class FieldKind {
    Bool,        // true / false
    Int,         // a whole number
    Float,       // a number
    Text,        // a string
    Enum,        // one of the type's names (or its number)
    Colour,      // RGBA floats: "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a]
    Vector2,     // [x, y]
    Vector3,     // [x, y, z]
    Quaternion,  // [x, y, z, w] or {"euler": [x, y, z]} in degrees
    Object,      // {"ref": "id"}: a scene object
    Component,   // {"ref": "id", "component": "Type"}: a component on a scene object
    Asset,       // {"asset": "path"} relative to the assets folder
    Template,    // {"template": "id"} or {"template": "id", "file": "path"}
    List,        // [ ... ] of one kind
    Record,      // { "field": value, ... } of a described plain struct
    Event,       // [ {"target": ..., "operation": "Name", "argument": ...}, ... ]
};

std::string_view FieldKindName(FieldKind kind);

}  // namespace vornik::scene_data
