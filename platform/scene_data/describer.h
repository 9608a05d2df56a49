#pragma once

// How a type describes its scene fields and operations. A component (or a plain struct used as
// a record in lists) gets a public static member template, so private members can be named:
//
//     class Spinner : public scene_data::Described<Spinner> {
//       public:
//         template <class D>
//         static void Describe(D& d) {
//             d.Field("degreesPerSecond", &Spinner::degreesPerSecond, -720, 720)
//                 .Field("axis", &Spinner::_axis)
//                 .Operation("Reverse", &Spinner::Reverse)
//                 .Operation("SetSpeed", &Spinner::SetSpeed);  // one float parameter
//         }
//       ...
//     };
//
// A derived type describes its base's fields by calling Base::Describe(d) first. Fields may be of
// any type with a FieldTraits (field_traits.h); operations take no parameter or one bool, whole
// number, float or text (std::string, by value or const reference, or std::string_view); their
// return value is ignored. DescriptorOf<T>() builds the descriptor once, on first use.

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/engine/component.h"
#include "platform/scene_data/component_descriptor.h"
#include "platform/scene_data/constant.h"
#include "platform/scene_data/field_traits.h"
#include "platform/scene_data/record_descriptor.h"
#include "platform/scene_data/type_name.h"

namespace vornik::scene_data {

namespace detail {
template <class P>
constexpr ArgumentKind ParameterKind() {
    using Plain = std::remove_cvref_t<P>;
    constexpr ArgumentKind kind = ArgumentKindOf<P>();
    static_assert(kind != ArgumentKind::None &&
                      (kind != ArgumentKind::Text || std::same_as<Plain, std::string> ||
                       std::same_as<Plain, std::string_view>),
                  "an operation callable from scene data takes no parameter or one bool, "
                  "whole number, float or text");
    return kind;
}

template <class P>
decltype(auto) ConstantAs(const Constant& constant) {
    using Plain = std::remove_cvref_t<P>;
    if constexpr (std::same_as<Plain, bool>) {
        return std::get<bool>(constant);
    } else if constexpr (std::integral<Plain>) {
        return static_cast<Plain>(std::get<int>(constant));
    } else if constexpr (std::floating_point<Plain>) {
        return static_cast<Plain>(std::get<float>(constant));
    } else {
        return static_cast<const std::string&>(std::get<std::string>(constant));
    }
}

void DuplicateName(std::string_view type, std::string_view what, std::string_view name);
void NoValidRange(std::string_view type, std::string_view field);
}  // namespace detail

template <class T>
class Describer {
  public:
    explicit Describer(RecordDescriptor& record, ComponentDescriptor* component = nullptr)
        : _record(record), _component(component) {}

    template <class C, class M>
    requires std::is_base_of_v<C, T> Describer& Field(std::string_view name, M C::*member) {
        return Add(name, member, std::nullopt);
    }
    // With the range the inspector offers for it.
    template <class C, class M>
    requires std::is_base_of_v<C, T> Describer& Field(std::string_view name, M C::*member,
                                                      double min, double max) {
        return Add(name, member, EditorRange{min, max});
    }

    // Holds the field just described to the values its engine takes (valid_range.h): a file's
    // value outside [min, max], or not finite, is a load error and the field keeps its default.
    Describer& Valid(double min, double max) {
        FieldInfo& field = _record._fields.back();
        if (field.readValid == nullptr) {
            detail::NoValidRange(_record.typeName(), field.name);
        }
        field.valid = ValidRange{min, max};
        return *this;
    }

    template <class C, class R, class... P>
    requires std::is_base_of_v<C, T> Describer& Operation(std::string_view name,
                                                          R (C::*method)(P...)) {
        return AddOperation<P...>(name, [method](T& self, auto&&... args) {
            std::invoke(method, self, std::forward<decltype(args)>(args)...);
        });
    }
    template <class C, class R, class... P>
    requires std::is_base_of_v<C, T> Describer& Operation(std::string_view name,
                                                          R (C::*method)(P...) const) {
        return AddOperation<P...>(name, [method](T& self, auto&&... args) {
            std::invoke(method, self, std::forward<decltype(args)>(args)...);
        });
    }

    // The component's rule for values scene data has written (ComponentDescriptor::Edited): a
    // public member without parameters, called after a file or a copy has set its fields.
    template <class C>
    requires std::is_base_of_v<C, T> Describer& Edited(void (C::*rule)()) {
        static_assert(std::derived_from<T, engine::Component>, "only components have edit rules");
        _component->_edited = [rule](engine::Component& component) {
            std::invoke(rule, static_cast<T&>(component));
        };
        return *this;
    }

    static ComponentDescriptor MakeComponentDescriptor() {
        ComponentDescriptor made{std::type_index(typeid(T))};
        made._typeName = ShortTypeName<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            made._create = [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); };
        }
        made._isInstance = [](const engine::Component& component) {
            return dynamic_cast<const T*>(&component) != nullptr;
        };
        made._self = [](engine::Component& component) -> void* {
            return static_cast<void*>(static_cast<T*>(&component));
        };
        Describer describer(made, &made);
        T::Describe(describer);
        return made;
    }
    static RecordDescriptor MakeRecordDescriptor() {
        RecordDescriptor made;
        made._typeName = ShortTypeName<T>();
        Describer describer(made);
        T::Describe(describer);
        return made;
    }

  private:
    template <class C, class M>
    Describer& Add(std::string_view name, M C::*member, std::optional<EditorRange> range) {
        if (_record.FindField(name) != nullptr) {
            detail::DuplicateName(_record.typeName(), "field", name);
        }
        FieldInfo field;
        field.name = std::string(name);
        field.type = &ValueTypeOf<M>();
        field.range = range;
        if constexpr (kHasValidRange<M>) {
            field.readValid = [](void* value, const nlohmann::json& json, ReadContext& context,
                                 const ValidRange& valid) {
                M& held = *static_cast<M*>(value);
                const M before = held;
                ValueTypeOf<M>().read(value, json, context);
                if (const std::optional<std::string> problem = OutOfRange(held, valid)) {
                    context.Error(*problem);
                    held = before;
                }
            };
        }
        field.access = [member](void* owner) -> void* {
            return static_cast<void*>(&(static_cast<T*>(owner)->*member));
        };
        _record._fields.push_back(std::move(field));
        return *this;
    }

    template <class... P, class Call>
    Describer& AddOperation(std::string_view name, Call call) {
        static_assert(std::derived_from<T, engine::Component>,
                      "only components have operations callable from scene data");
        static_assert(sizeof...(P) <= 1,
                      "an operation callable from scene data takes at most one parameter");
        if (_component->FindOperation(name) != nullptr) {
            detail::DuplicateName(_record.typeName(), "operation", name);
        }
        OperationInfo operation;
        operation.name = std::string(name);
        if constexpr (sizeof...(P) == 0) {
            operation.parameter = ArgumentKind::None;
            operation.call = [call](engine::Component& component, const Constant*) {
                call(static_cast<T&>(component));
            };
        } else {
            using Parameter = std::tuple_element_t<0, std::tuple<P...>>;
            operation.parameter = detail::ParameterKind<Parameter>();
            operation.call = [call](engine::Component& component, const Constant* argument) {
                call(static_cast<T&>(component), detail::ConstantAs<Parameter>(*argument));
            };
        }
        _component->_operations.push_back(std::move(operation));
        return *this;
    }

    RecordDescriptor& _record;
    ComponentDescriptor* _component;
};

// The descriptor of a component type T with a static Describe.
template <class T>
requires std::derived_from<T, engine::Component>
const ComponentDescriptor& DescriptorOf() {
    static const ComponentDescriptor descriptor = Describer<T>::MakeComponentDescriptor();
    return descriptor;
}

template <class R>
const RecordDescriptor& RecordDescriptorOf() {
    static const RecordDescriptor descriptor = Describer<R>::MakeRecordDescriptor();
    return descriptor;
}

// A plain struct with a static Describe, used as a record in a field ("an array of records").
template <class R>
concept DescribedRecord = std::is_class_v<R> && !std::derived_from<R, engine::Component> &&
                          std::is_default_constructible_v<R> && requires(Describer<R> & d) {
    R::Describe(d);
};

template <DescribedRecord R>
struct FieldTraits<R> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string TypeName() { return ShortTypeName<R>(); }
    static const RecordDescriptor* Record() { return &RecordDescriptorOf<R>(); }
    static void Read(R& value, const nlohmann::json& json, ReadContext& context) {
        if (!json.is_object()) {
            return detail::WrongKind(context, "a record {...}", json);
        }
        Record()->ReadFields(&value, json, context);
    }
    static nlohmann::json Write(const R& value, const WriteContext& context) {
        return Record()->WriteFields(&value, context);
    }
    static void Copy(const R& from, R& to) { Record()->CopyFields(&from, &to); }
    static void Remap(R& value, const engine::CloneMap& map) { Record()->RemapFields(&value, map); }
};

}  // namespace vornik::scene_data
