#pragma once

// How each C++ type that a scene field may have is read, written, copied and remapped. A trait
// for type T has
//
//     static constexpr FieldKind kind;
//     static std::string TypeName();
//     static void Read(T& value, const nlohmann::json& json, ReadContext& context);
//     static nlohmann::json Write(const T& value, const WriteContext& context);
//     static void Copy(const T& from, T& to);
//     static void Remap(T& value, const engine::CloneMap& map);   (only types holding references)
//
// and may add Element() (lists), Record() (records) or Names() (enums). Read reports what
// does not fit through the context and leaves the value as it was, so a bad value keeps the
// field's construction default. Traits here: bool, whole numbers, floats, std::string, enums,
// glm::vec2/vec3, glm::ivec2, glm::vec4 (a colour), glm::quat, Ref<SceneObject>, Ref<T> of a
// component, std::shared_ptr<const A> of a registered asset kind, std::vector of any of these.
// Records (described.h), SceneEvent (scene_event.h) and TemplateRef (template_ref.h) add theirs.

#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/clone_map.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/enum_names.h"
#include "platform/scene_data/field_kind.h"
#include "platform/scene_data/read_context.h"
#include "platform/scene_data/type_name.h"
#include "platform/scene_data/value_type.h"
#include "platform/scene_data/write_context.h"

namespace vornik::scene_data {

// No trait: the type cannot be a scene field (or its header, such as scene_event.h, is not
// included where the component is described).
template <class T>
struct FieldTraits;

// Tells whether a type holds references that must follow a copy. The trait has to be complete
// before this is first asked, since the compiler may keep the first answer.
template <class T>
concept HasRemap = requires(T& value, const engine::CloneMap& map) {
    FieldTraits<T>::Remap(value, map);
};

// Declared ahead of its definition because the list trait calls it without arguments, so the name
// must already be known there.
template <class T>
const ValueType& ValueTypeOf();

// Readers shared by the traits.
namespace detail {
void WrongKind(ReadContext& context, std::string_view expected, const nlohmann::json& json);
void OutOfRange(ReadContext& context, const nlohmann::json& json);
// A JSON number whose magnitude is at most max.
bool FitsFloat(const nlohmann::json& number, double max);
// count numbers, each within the float range; false (out untouched) otherwise.
bool ReadFloats(const nlohmann::json& json, float* out, std::size_t count);
// For a value ReadFloats refused: out of range when it is a list of count numbers, else the wrong
// kind.
void FloatsError(ReadContext& context, std::string_view expected, const nlohmann::json& json,
                 std::size_t count);
bool ReadColour(const nlohmann::json& json, glm::vec4& colour);
bool ReadQuaternion(const nlohmann::json& json, glm::quat& rotation);
nlohmann::json WriteObjectRef(const engine::SceneObject* object);
nlohmann::json WriteComponentRef(const engine::Component* component);
// {"asset": path} for an asset loaded from a file of the context's engine, else {"asset": null}.
nlohmann::json WriteAsset(const WriteContext& context, const void* asset);
}  // namespace detail

// Copies by assignment. For a reference or an asset pointer this copies the handle and not its
// target; Remap then moves references where needed.
template <class T>
struct PlainCopy {
    static void Copy(const T& from, T& to) { to = from; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string TypeName() { return "bool"; }
    static void Read(bool& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_boolean()) {
            return detail::WrongKind(context, "true or false", json);
        }
        value = json.get<bool>();
    }
    static nlohmann::json Write(const bool& value, const WriteContext& /*context*/) {
        return value;
    }
};

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct FieldTraits<T> : PlainCopy<T> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string TypeName() { return "int"; }
    static void Read(T& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_number_integer()) {
            return detail::WrongKind(context, "a whole number", json);
        }
        const bool negative =
            json.is_number_integer() && !json.is_number_unsigned() && json.get<std::int64_t>() < 0;
        const bool fits = negative
                              ? std::is_signed_v<T> &&
                                    json.get<std::int64_t>() >=
                                        static_cast<std::int64_t>(std::numeric_limits<T>::min())
                              : json.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (!fits) {
            return context.Error("out of range: " + json.dump() + " does not fit the field");
        }
        value = json.get<T>();
    }
    static nlohmann::json Write(const T& value, const WriteContext& /*context*/) { return value; }
};

template <std::floating_point T>
struct FieldTraits<T> : PlainCopy<T> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string TypeName() { return "float"; }
    static void Read(T& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_number()) {
            return detail::WrongKind(context, "a number", json);
        }
        // Range checked as a double: converting one beyond a float's range is undefined, and
        // in practice an infinity that no component expects.
        if (!detail::FitsFloat(json, std::numeric_limits<T>::max())) {
            return detail::OutOfRange(context, json);
        }
        value = static_cast<T>(json.get<double>());
    }
    static nlohmann::json Write(const T& value, const WriteContext& /*context*/) { return value; }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static constexpr FieldKind kind = FieldKind::Text;
    static std::string TypeName() { return "text"; }
    static void Read(std::string& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_string()) {
            return detail::WrongKind(context, "a string", json);
        }
        value = json.get<std::string>();
    }
    static nlohmann::json Write(const std::string& value, const WriteContext& /*context*/) {
        return value;
    }
};

namespace detail {
// Outside the trait, so its own members do not hide the enum's EnumNames.
template <NamedEnum E>
std::span<const EnumName<E>> NamesOf() {
    // The argument is there for argument-dependent lookup, so E{} is passed even when no entry has
    // that value.
    return EnumNames(E{});
}
}  // namespace detail

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> : PlainCopy<E> {
    using Underlying = std::underlying_type_t<E>;
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string TypeName() { return ShortTypeName<E>(); }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        if constexpr (NamedEnum<E>) {
            for (const auto& entry : detail::NamesOf<E>()) {
                names.emplace_back(entry.name);
            }
        }
        return names;
    }
    static void Read(E& value, const nlohmann::json& json, ReadContext& context) {
        if constexpr (NamedEnum<E>) {
            if (json.is_string()) {
                const std::string text = json.get<std::string>();
                for (const auto& entry : detail::NamesOf<E>()) {
                    if (entry.name == text) {
                        value = entry.value;
                        return;
                    }
                }
                return context.Error("\"" + text + "\" is not a " + TypeName() + " (one of " +
                                     Known(false) + ")");
            }
        }
        if (!json.is_number_integer()) {
            return detail::WrongKind(
                context, NamedEnum<E> ? "a name of " + TypeName() : "the number of a value", json);
        }
        if constexpr (NamedEnum<E>) {
            // Code switches over the named values only; any other number is no value at all.
            const bool negative = !json.is_number_unsigned() && json.get<std::int64_t>() < 0;
            for (const auto& entry : detail::NamesOf<E>()) {
                const auto named = static_cast<std::int64_t>(entry.value);
                if (negative ? std::cmp_equal(named, json.get<std::int64_t>())
                             : std::cmp_equal(named, json.get<std::uint64_t>())) {
                    value = entry.value;
                    return;
                }
            }
            return context.Error("out of range: " + json.dump() + " is not the number of a " +
                                 TypeName() + " (one of " + Known(true) + ")");
        }
        Underlying number{};
        FieldTraits<Underlying>::Read(number, json, context);
        value = static_cast<E>(number);
    }
    // "red, green", or with their numbers "red = 0, green = 1".
    static std::string Known(bool numbers) requires NamedEnum<E> {
        std::string known;
        for (const auto& entry : detail::NamesOf<E>()) {
            known += (known.empty() ? "" : ", ") + std::string(entry.name);
            if (numbers) {
                known += " = " + std::to_string(static_cast<Underlying>(entry.value));
            }
        }
        return known;
    }
    static nlohmann::json Write(const E& value, const WriteContext& /*context*/) {
        if constexpr (NamedEnum<E>) {
            for (const auto& entry : detail::NamesOf<E>()) {
                if (entry.value == value) {
                    return std::string(entry.name);
                }
            }
        }
        return static_cast<Underlying>(value);
    }
};

template <>
struct FieldTraits<glm::vec2> : PlainCopy<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string TypeName() { return "vector2"; }
    static void Read(glm::vec2& value, const nlohmann::json& json, ReadContext& context) {
        glm::vec2 read;
        if (!detail::ReadFloats(json, &read.x, 2)) {
            return detail::FloatsError(context, "[x, y]", json, 2);
        }
        value = read;
    }
    static nlohmann::json Write(const glm::vec2& value, const WriteContext& /*context*/) {
        return {value.x, value.y};
    }
};

template <>
struct FieldTraits<glm::ivec2> : PlainCopy<glm::ivec2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string TypeName() { return "integer vector2"; }
    static void Read(glm::ivec2& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_array() || json.size() != 2 || !json[0].is_number_integer() ||
            !json[1].is_number_integer()) {
            return detail::WrongKind(context, "[x, y] of whole numbers", json);
        }
        const auto x = json[0].get<long long>();
        const auto y = json[1].get<long long>();
        constexpr long long kLimit = 1 << 20;
        if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit) {
            return context.Error("out of range: " + json.dump() + " does not fit the field");
        }
        value = {static_cast<int>(x), static_cast<int>(y)};
    }
    static nlohmann::json Write(const glm::ivec2& value, const WriteContext& /*context*/) {
        return {value.x, value.y};
    }
};

template <>
struct FieldTraits<glm::vec3> : PlainCopy<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string TypeName() { return "vector3"; }
    static void Read(glm::vec3& value, const nlohmann::json& json, ReadContext& context) {
        glm::vec3 read;
        if (!detail::ReadFloats(json, &read.x, 3)) {
            return detail::FloatsError(context, "[x, y, z]", json, 3);
        }
        value = read;
    }
    static nlohmann::json Write(const glm::vec3& value, const WriteContext& /*context*/) {
        return {value.x, value.y, value.z};
    }
};

// Colours are glm::vec4 RGBA, each 0..1.
template <>
struct FieldTraits<glm::vec4> : PlainCopy<glm::vec4> {
    static constexpr FieldKind kind = FieldKind::Colour;
    static std::string TypeName() { return "colour"; }
    static void Read(glm::vec4& value, const nlohmann::json& json, ReadContext& context) {
        if (!detail::ReadColour(json, value)) {
            return detail::FloatsError(context,
                                       "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])",
                                       json, json.is_array() && json.size() == 3 ? 3 : 4);
        }
    }
    static nlohmann::json Write(const glm::vec4& value, const WriteContext& /*context*/) {
        return {value.r, value.g, value.b, value.a};
    }
};

template <>
struct FieldTraits<glm::quat> : PlainCopy<glm::quat> {
    static constexpr FieldKind kind = FieldKind::Quaternion;
    static std::string TypeName() { return "quaternion"; }
    static void Read(glm::quat& value, const nlohmann::json& json, ReadContext& context) {
        if (!detail::ReadQuaternion(json, value)) {
            float xyzw[4];
            if (detail::ReadFloats(json, xyzw, 4)) {
                return context.Error(json.dump() + " is no rotation: a quaternion needs a length");
            }
            const bool euler = json.is_object() && json.size() == 1 && json.contains("euler");
            return detail::FloatsError(context, "[x, y, z, w] or {\"euler\": [x, y, z]} (degrees)",
                                       euler ? json["euler"] : json, euler ? 3 : 4);
        }
    }
    static nlohmann::json Write(const glm::quat& value, const WriteContext& /*context*/) {
        return {value.x, value.y, value.z, value.w};
    }
};

template <>
struct FieldTraits<engine::Ref<engine::SceneObject>> : PlainCopy<engine::Ref<engine::SceneObject>> {
    using Ref = engine::Ref<engine::SceneObject>;
    static constexpr FieldKind kind = FieldKind::Object;
    static std::string TypeName() { return "object"; }
    static void Read(Ref& value, const nlohmann::json& json, ReadContext& context) {
        value = Ref(context.ResolveObject(json));
    }
    static nlohmann::json Write(const Ref& value, const WriteContext& /*context*/) {
        return detail::WriteObjectRef(value.Get());
    }
    static void Remap(Ref& value, const engine::CloneMap& map) { map.Remap(value); }
};

template <class C>
requires std::derived_from<C, engine::Component>
struct FieldTraits<engine::Ref<C>> : PlainCopy<engine::Ref<C>> {
    using Ref = engine::Ref<C>;
    static constexpr FieldKind kind = FieldKind::Component;
    static std::string TypeName() { return "Ref<" + ShortTypeName<C>() + ">"; }
    static void Read(Ref& value, const nlohmann::json& json, ReadContext& context) {
        static const std::string name = ShortTypeName<C>();
        const ComponentMatch match{name, [](const engine::Component& component) {
                                       return dynamic_cast<const C*>(&component) != nullptr;
                                   }};
        value = Ref(dynamic_cast<C*>(context.ResolveComponent(json, match)));
    }
    static nlohmann::json Write(const Ref& value, const WriteContext& /*context*/) {
        return detail::WriteComponentRef(value.Get());
    }
    static void Remap(Ref& value, const engine::CloneMap& map) { map.Remap(value); }
};

// An asset of a kind registered with ComponentRegistry::AddAssetKind<A>; shared and compared by
// identity (haptic_renderer::TextAssetRef is one).
template <class A>
struct FieldTraits<std::shared_ptr<const A>> : PlainCopy<std::shared_ptr<const A>> {
    using Ptr = std::shared_ptr<const A>;
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string TypeName() { return ShortTypeName<A>(); }
    static void Read(Ptr& value, const nlohmann::json& json, ReadContext& context) {
        static const std::string name = TypeName();
        value = std::static_pointer_cast<const A>(
            context.LoadAsset(json, std::type_index(typeid(A)), name));
    }
    static nlohmann::json Write(const Ptr& value, const WriteContext& context) {
        return detail::WriteAsset(context, value.get());
    }
};

// A list of any field type. An element that does not fit keeps its default value and its place,
// so indices into the list (a player's material index) still mean what the file says.
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string TypeName() { return "list of " + FieldTraits<E>::TypeName(); }
    static const ValueType* Element() { return &ValueTypeOf<E>(); }
    static void Read(std::vector<E>& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_array()) {
            return detail::WrongKind(context, "a list [...]", json);
        }
        std::vector<E> read(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            PathScope at(context, "[" + std::to_string(i) + "]");
            FieldTraits<E>::Read(read[i], json[i], context);
        }
        value = std::move(read);
    }
    static nlohmann::json Write(const std::vector<E>& value, const WriteContext& context) {
        nlohmann::json list = nlohmann::json::array();
        for (const E& element : value) {
            list.push_back(FieldTraits<E>::Write(element, context));
        }
        return list;
    }
    static void Copy(const std::vector<E>& from, std::vector<E>& to) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            FieldTraits<E>::Copy(from[i], to[i]);
        }
    }
    static void Remap(std::vector<E>& value, const engine::CloneMap& map) requires HasRemap<E> {
        for (E& element : value) {
            FieldTraits<E>::Remap(element, map);
        }
    }
};

template <class T>
const ValueType& ValueTypeOf() {
    using Traits = FieldTraits<T>;
    static const ValueType type = [] {
        ValueType made;
        made.kind = Traits::kind;
        made.typeName = Traits::TypeName();
        if constexpr (requires { Traits::Element(); }) {
            made.element = Traits::Element();
        }
        if constexpr (requires { Traits::Record(); }) {
            made.record = Traits::Record();
        }
        if constexpr (requires { Traits::Names(); }) {
            made.enumNames = Traits::Names();
        }
        made.read = [](void* value, const nlohmann::json& json, ReadContext& context) {
            Traits::Read(*static_cast<T*>(value), json, context);
        };
        made.write = [](const void* value, const WriteContext& context) {
            return Traits::Write(*static_cast<const T*>(value), context);
        };
        made.copy = [](const void* from, void* to) {
            Traits::Copy(*static_cast<const T*>(from), *static_cast<T*>(to));
        };
        if constexpr (HasRemap<T>) {
            made.remap = [](void* value, const engine::CloneMap& map) {
                Traits::Remap(*static_cast<T*>(value), map);
            };
        }
        return made;
    }();
    return type;
}

}  // namespace vornik::scene_data
