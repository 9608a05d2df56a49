#pragma once

// Templates: object trees described in scene data that are never live. A template sits in the
// "templates" section of a scene file or of a file of its own; instantiating it builds a fresh
// tree from its description, with references inside the tree pointing into the new copy and
// references outside it (to the live objects of the scene file that holds it) kept.
//
// A field of type TemplateRef<T> names a template ({"template": "id"} for one of the same file,
// {"template": "id", "file": "templates/road.json"} for another file). Typed as a component,
// it reads that component's fields from the template without instantiating it:
//
//     TemplateRef<RoadElementScript> element;           // a scene field
//     float length = element->Length;                    // from the template
//     RoadElementScript* made = Instantiate(engine, element, parent);

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/field_traits.h"

namespace vornik::scene_data {

namespace detail {
struct Document;
}

class Template {
  public:
    Template(std::shared_ptr<detail::Document> document, const nlohmann::json* node,
             std::string id);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& id() const { return _id; }
    // The file it was described in, as messages name it.
    const std::string& file() const;
    // The root object's name.
    std::string name() const;

    // The root object's components as the template describes them: made and filled in, never
    // attached to an object nor woken. References from them into the template read as null.
    std::span<const std::unique_ptr<engine::Component>> prototypes() const { return _prototypes; }
    template <class T>
    const T* Prototype() const {
        for (const auto& component : _prototypes) {
            if (const auto* found = dynamic_cast<const T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Builds a copy of the tree under parent (or as a root of the active scene): Awake and
    // OnEnable run over it before this returns, unless a BuildScope is open. Errors in the
    // description were reported when the template was loaded and are not reported again.
    // Throws engine::InstantiationRefused when the copy would pass the engine's object limits.
    engine::SceneObject& Instantiate(engine::Engine& engine,
                                     engine::SceneObject* parent = nullptr) const;

  private:
    friend class SceneReader;

    std::shared_ptr<detail::Document> _document;
    const nlohmann::json* _node;  // inside _document
    std::string _id;
    std::vector<std::unique_ptr<engine::Component>> _prototypes;
    std::size_t _objectCount;  // objects in a copy
};

template <class T = engine::SceneObject>
class TemplateRef {
  public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> made) : _template(std::move(made)) {}

    const Template* get() const { return _template.get(); }
    const std::shared_ptr<const Template>& shared() const { return _template; }
    explicit operator bool() const { return _template != nullptr; }

    // The template root's T with the template's field values; null without a template.
    const T* Prototype() const requires std::derived_from<T, engine::Component> {
        return _template ? _template->Prototype<T>() : nullptr;
    }
    const T* operator->() const requires std::derived_from<T, engine::Component> {
        return Prototype();
    }

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
        return a._template == b._template;
    }

  private:
    std::shared_ptr<const Template> _template;
};

// A new copy of the template: its root object, or for a component type the root's T in the
// copy. Null without a template.
template <class T>
auto* Instantiate(engine::Engine& engine, const TemplateRef<T>& from,
                  engine::SceneObject* parent = nullptr) {
    if constexpr (std::same_as<T, engine::SceneObject>) {
        return from ? &from.get()->Instantiate(engine, parent) : nullptr;
    } else {
        return from ? from.get()->Instantiate(engine, parent).template GetComponent<T>() : nullptr;
    }
}

namespace detail {
nlohmann::json WriteTemplate(const Template* made);
}

template <class T>
struct FieldTraits<TemplateRef<T>> : PlainCopy<TemplateRef<T>> {
    static constexpr FieldKind kind = FieldKind::Template;
    static std::string TypeName() {
        if constexpr (std::same_as<T, engine::SceneObject>) {
            return "template";
        } else {
            return "template of " + ShortTypeName<T>();
        }
    }
    static void Read(TemplateRef<T>& value, const nlohmann::json& json, ReadContext& context) {
        std::shared_ptr<const Template> found = context.ResolveTemplate(json);
        if constexpr (!std::same_as<T, engine::SceneObject>) {
            if (found != nullptr && found->Prototype<T>() == nullptr) {
                context.Error("template \"" + found->id() + "\" has no " + ShortTypeName<T>() +
                              " on its root object");
                return;
            }
        }
        value = TemplateRef<T>(std::move(found));
    }
    static nlohmann::json Write(const TemplateRef<T>& value, const WriteContext& /*context*/) {
        return detail::WriteTemplate(value.get());
    }
};

}  // namespace vornik::scene_data
