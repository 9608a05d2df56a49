/*
 * Turns a field kind into the lower-case word used for it in text, with one case for each kind.
 * The result views a string literal, so it stays valid for as long as the program runs.
 */
#include "platform/scene_data/field_kind.h"

namespace vornik::scene_data {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Text:
            return "text";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Colour:
            return "colour";
        case FieldKind::Vector2:
            return "vector2";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Quaternion:
            return "quaternion";
        case FieldKind::Object:
            return "object";
        case FieldKind::Component:
            return "component";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::Template:
            return "template";
        case FieldKind::List:
            return "list";
        case FieldKind::Record:
            return "record";
        case FieldKind::Event:
            return "event";
    }
    // Reached only by a number cast to FieldKind. Without a default case, compilers can warn when
    // a new kind is not handled.
    return "unknown";
}

}  // namespace vornik::scene_data
