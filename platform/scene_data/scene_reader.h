#pragma once

// Internal to scene data: builds objects from a Document and reads component fields, resolving
// references by the ids of the build. Three modes:
//   Scene      the file's "objects" become live; ids name them; template ids are not live
//   Prototype  a template's root components are made and filled but never attached; references
//              into the template read as null
//   Instance   a template's tree is built live; ids inside it name the copies, others name the
//              file's live objects; errors are not reported again

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/component_descriptor.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/document.h"
#include "platform/scene_data/document_loading.h"
#include "platform/scene_data/load_error.h"
#include "platform/scene_data/read_context.h"
#include "platform/scene_data/template.h"

namespace vornik::scene_data {

class SceneReader final : public ReadContext {
  public:
    enum class Mode { Scene, Prototype, Instance };

    // errors: where reported problems go (and the log); null for a reader that reports nothing.
    SceneReader(engine::Engine& engine, std::shared_ptr<detail::Document> document, Mode mode,
                std::vector<LoadError>* errors);

    // Scene mode: checks the file's layout and ids, then builds its objects.
    void BuildScene();
    // Instance mode: the template's tree under parent.
    engine::SceneObject& BuildInstance(const nlohmann::json& node, engine::SceneObject* parent);
    // How many objects BuildInstance makes of `node` (at least one).
    static std::size_t CountObjects(const nlohmann::json& node);
    // Prototype mode: the components of the template root, filled in.
    std::vector<std::unique_ptr<engine::Component>> BuildPrototypes(const nlohmann::json& node);

    // The template of this reader's document with that id, made (with its prototypes) on first
    // use; null, having reported it, when there is none.
    std::shared_ptr<const Template> TemplateOf(const std::shared_ptr<detail::Document>& document,
                                               std::string_view id);
    // Templates this reader made, kept alive for the load's result.
    const std::vector<std::shared_ptr<const Template>>& made() const { return _made; }
    const std::map<std::string, engine::SceneObject*, std::less<>>& ids() const { return _ids; }

    void Error(std::string_view message) override;
    engine::SceneObject* ResolveObject(const nlohmann::json& value) override;
    engine::Component* ResolveComponent(const nlohmann::json& value,
                                        const ComponentMatch& match) override;
    std::shared_ptr<const void> LoadAsset(const nlohmann::json& value, std::type_index type,
                                          std::string_view typeName) override;
    std::shared_ptr<const Template> ResolveTemplate(const nlohmann::json& value) override;
    const ComponentRegistry& Registry() const override { return _registry; }

    // Indexes the ids of a parsed document (templates and objects), reporting duplicates and
    // templates without an id.
    static void Index(detail::Document& document, std::vector<LoadError>* errors);

  private:
    struct Pending {
        engine::Component* component;
        const ComponentDescriptor* type;
        const nlohmann::json* fields;
        std::string object;
    };

    // depth: how many ancestors node has in the file.
    // What an object node says about the object itself, its components and children aside.
    struct ObjectParts {
        std::string id;
        std::string name;
        std::optional<std::string> tag;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    // Read with their errors reported; "active" apart, as it is applied after the children.
    ObjectParts ReadParts(const nlohmann::json& node);
    std::optional<bool> ReadActive(const nlohmann::json& node);
    engine::SceneObject* CreateTree(const nlohmann::json& node, engine::SceneObject* parent,
                                    std::vector<Pending>& pending, int depth = 0);
    void ReadComponents(const nlohmann::json& components, engine::SceneObject* object,
                        std::vector<Pending>& pending,
                        std::vector<std::unique_ptr<engine::Component>>* loose);
    void ReadTransform(ObjectParts& transform, const nlohmann::json& json);
    void ReadPending(std::vector<Pending>& pending);
    // The id's object in this build, or null with the reason in missing.
    engine::SceneObject* FindId(const std::string& id, bool& silent, std::string& missing);
    static std::string Label(const nlohmann::json& node);
    // Label, or for an object without id or name inside a tree, where it is in the tree.
    std::string TreeLabel(const nlohmann::json& node, int depth);
    // The error for children below kMaxDepth.
    std::string TooDeep() const;

    engine::Engine& _engine;
    const ComponentRegistry& _registry;
    std::shared_ptr<detail::Document> _document;
    Mode _mode;
    std::vector<LoadError>* _errors;
    std::string _object;     // the object being read, for messages
    std::string _treeRoot;   // the label of the top object of the tree being read
    std::string _component;  // the component type being read
    std::map<std::string, engine::SceneObject*, std::less<>> _ids;
    std::set<std::string, std::less<>> _internal;  // Prototype: ids inside the template
    std::vector<std::shared_ptr<const Template>> _made;
};

}  // namespace vornik::scene_data
