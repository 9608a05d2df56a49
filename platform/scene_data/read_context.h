#pragma once

// What reading a field from scene data needs from the file being loaded: somewhere to report
// errors (it knows the file, the object and the field being read), and the means to resolve
// references, assets and templates. The scene loader implements it; field traits only use it.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace vornik::engine {
class Component;
class SceneObject;
}  // namespace vornik::engine

namespace vornik::scene_data {

class ComponentRegistry;
class Template;

// Which components a component reference accepts: those of the field's type.
struct ComponentMatch {
    std::string_view typeName;  // the field's type, for messages
    bool (*accepts)(const engine::Component& component);
};

class ReadContext {
  public:
    virtual ~ReadContext() = default;

    // Reports a load error at the current place: the file, the object, the field path.
    virtual void Error(std::string_view message) = 0;

    // Each returns null for a JSON null (an empty reference, no error), and null after reporting
    // an error when the value does not name a target.
    //   {"ref": "id"}
    virtual engine::SceneObject* ResolveObject(const nlohmann::json& value) = 0;
    //   {"ref": "id"} or {"ref": "id", "component": "Type"}
    virtual engine::Component* ResolveComponent(const nlohmann::json& value,
                                                const ComponentMatch& match) = 0;
    //   {"asset": "path"}, loaded as the asset kind registered for the type
    virtual std::shared_ptr<const void> LoadAsset(const nlohmann::json& value, std::type_index type,
                                                  std::string_view typeName) = 0;
    //   {"template": "id"} or {"template": "id", "file": "path"}
    virtual std::shared_ptr<const Template> ResolveTemplate(const nlohmann::json& value) = 0;

    virtual const ComponentRegistry& Registry() const = 0;

    // Where in the field the reader is: "materials", "[2]", "name" make "materials[2].name".
    void PushPath(std::string part) { _path.push_back(std::move(part)); }
    void PopPath() { _path.pop_back(); }
    std::string Path() const;

  private:
    std::vector<std::string> _path;
};

// Keeps a part of the field path for a scope.
class PathScope {
  public:
    PathScope(ReadContext& context, std::string part) : _context(context) {
        _context.PushPath(std::move(part));
    }
    ~PathScope() { _context.PopPath(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    ReadContext& _context;
};

// A short description of a JSON value for error messages: "the string \"fast\"", "an array".
std::string DescribeJson(const nlohmann::json& value);

}  // namespace vornik::scene_data
