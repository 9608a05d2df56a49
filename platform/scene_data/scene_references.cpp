// SceneReader's half that resolves what fields name: objects and components by id, assets by path,
// templates by id or file (scene_reader.h).

#include <algorithm>
#include <variant>

#include "platform/log/log.h"
#include "platform/scene_data/asset_cache.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/json_text.h"
#include "platform/scene_data/scene_file.h"
#include "platform/scene_data/scene_reader.h"

namespace vornik::scene_data {

using nlohmann::json;

// Searches in a fixed order: the template's own ids (Prototype mode), the ids of this build, the
// document's live objects, and last the template ids, which only serve to word the message. A null
// result means either silent is true and there is nothing to report, or missing holds the text
// that the caller must report.
engine::SceneObject* SceneReader::FindId(const std::string& id, bool& silent,
                                         std::string& missing) {
    silent = false;
    if (_mode == Mode::Prototype && _internal.contains(id)) {
        silent = true;  // inside the template: there is nothing live to point at
        return nullptr;
    }
    // Comes before the live objects, so inside an instance an id that the copy also has names the
    // copy.
    if (const auto found = _ids.find(id); found != _ids.end()) {
        return found->second;
    }
    // Instances and prototypes may point out of their template at objects that are already live; a
    // scene build relies on its own ids alone.
    if (_mode != Mode::Scene) {
        if (const auto found = _document->liveObjects.find(id);
            found != _document->liveObjects.end()) {
            if (engine::SceneObject* live = found->second.Get()) {
                return live;
            }
            silent = true;  // it was there and has been destroyed since
            return nullptr;
        }
    }
    if (const auto found = _document->templateIds.find(id); found != _document->templateIds.end()) {
        missing = "\"" + id + "\" is inside template \"" + found->second +
                  "\", which is never live; refer to the template with {\"template\": \"" +
                  found->second + "\"}";
        return nullptr;
    }
    missing = "dangling reference: no object has the id \"" + id + "\" in this file";
    return nullptr;
}

// JSON null is a valid way to say "no object" and gives null without an error. Otherwise "ref"
// must be the only key.
engine::SceneObject* SceneReader::ResolveObject(const json& value) {
    if (value.is_null()) {
        return nullptr;
    }
    // contains must be tested before value["ref"], because reading a missing key of a const json
    // is undefined.
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string() ||
        value.size() != 1) {
        Error("wrong kind: expected an object reference {\"ref\": \"id\"}, got " +
              DescribeJson(value));
        return nullptr;
    }
    bool silent = false;
    std::string missing;
    engine::SceneObject* found = FindId(value["ref"].get<std::string>(), silent, missing);
    if (found == nullptr && !silent) {
        Error(missing);
    }
    return found;
}

engine::Component* SceneReader::ResolveComponent(const json& value, const ComponentMatch& match) {
    if (value.is_null()) {
        return nullptr;
    }
    // Decides how many keys are allowed: {"ref": "a"} has one, and with "component" there are two.
    // {"ref": "a", "other": 1} is refused, since it has two keys but is not typed.
    const bool typed = value.is_object() && value.contains("component");
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string() ||
        value.size() != (typed ? 2u : 1u) || (typed && !value["component"].is_string())) {
        Error(
            "wrong kind: expected a component reference {\"ref\": \"id\", \"component\": "
            "\"Type\"}, got " +
            DescribeJson(value));
        return nullptr;
    }
    const std::string id = value["ref"].get<std::string>();
    const ComponentDescriptor* named = nullptr;
    // Used in the messages below: the field's own type, unless the reference names another.
    std::string wanted(match.typeName);
    if (typed) {
        wanted = value["component"].get<std::string>();
        named = _registry.Find(wanted);
        if (named == nullptr) {
            Error("unknown component type \"" + wanted + "\" in a reference");
            return nullptr;
        }
    }
    bool silent = false;
    std::string missing;
    engine::SceneObject* object = FindId(id, silent, missing);
    if (object == nullptr) {
        if (!silent) {
            Error(missing);
        }
        return nullptr;
    }
    // The first component that passes both tests wins, in the object's order, so a second one of
    // the same type can't be reached by a reference. The object keeps ownership.
    for (const auto& component : object->components()) {
        if ((named == nullptr || named->IsInstance(*component)) && match.accepts(*component)) {
            return component.get();
        }
    }
    // If the field wants A and the reference names B, the message reads "has no B that is a A".
    // When both names agree, or the field takes just any "component", the shorter wording is
    // enough.
    if (named != nullptr && std::string_view(match.typeName) != "component" &&
        wanted != match.typeName) {
        Error("object \"" + id + "\" has no " + wanted + " that is a " +
              std::string(match.typeName));
    } else {
        Error("object \"" + id + "\" has no " + wanted + " component");
    }
    return nullptr;
}

// The result is type-erased: type selects the registered kind that loads it, while typeName only
// appears in the message.
std::shared_ptr<const void> SceneReader::LoadAsset(const json& value, std::type_index type,
                                                   std::string_view typeName) {
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_object() || value.size() != 1 || !value.contains("asset") ||
        !value["asset"].is_string()) {
        Error("wrong kind: expected an asset {\"asset\": \"path\"}, got " + DescribeJson(value));
        return nullptr;
    }
    const AssetKind* kind = _registry.FindAssetKind(type);
    if (kind == nullptr) {
        Error("no asset kind is registered for " + std::string(typeName));
        return nullptr;
    }
    const std::string path = value["asset"].get<std::string>();
    auto resolved = ResolveAssetPath(path);
    if (const auto* error = std::get_if<std::string>(&resolved)) {
        Error(*error);
        return nullptr;
    }
    try {
        // The path is normalized first, so "a/../b.png" and "b.png" reach the cache under the same
        // name, with forward slashes on each platform.
        return Assets(_engine).Load(*kind,
                                    std::filesystem::path(path).lexically_normal().generic_string(),
                                    std::get<std::filesystem::path>(resolved));
    } catch (const std::exception& error) {
        // A loader's exception ends here as a reported error and a null asset.
        Error("cannot load " + kind->name + " asset \"" + path + "\": " + error.what());
    }
    return nullptr;
}

// Without "file" the id is looked up in this reader's own document, otherwise in the document that
// the template library returns for that path.
std::shared_ptr<const Template> SceneReader::ResolveTemplate(const json& value) {
    if (value.is_null()) {
        return nullptr;
    }
    const bool inFile = value.is_object() && value.contains("file");
    if (!value.is_object() || !value.contains("template") || !value["template"].is_string() ||
        value.size() != (inFile ? 2u : 1u) || (inFile && !value["file"].is_string())) {
        Error(
            "wrong kind: expected a template {\"template\": \"id\"} or {\"template\": \"id\", "
            "\"file\": \"path\"}, got " +
            DescribeJson(value));
        return nullptr;
    }
    const std::string id = value["template"].get<std::string>();
    std::shared_ptr<detail::Document> document = _document;
    if (inFile) {
        const std::string path = value["file"].get<std::string>();
        auto resolved = ResolveAssetPath(path);
        if (const auto* error = std::get_if<std::string>(&resolved)) {
            Error(*error);
            return nullptr;
        }
        // Passing _errors along puts the other file's problems in the same list; the error below
        // adds which reference needed it.
        document = _engine.Service<TemplateLibrary>().Document(
            std::get<std::filesystem::path>(resolved), _errors);
        if (document == nullptr) {
            Error("cannot use template \"" + id + "\" of \"" + path + "\"");
            return nullptr;
        }
    }
    // Without this stop, TemplateOf would recurse endlessly, as a template is not stored until its
    // prototypes are done. It also ends longer loops: if A refers to B and B to A, the inner
    // reference to A reads as null.
    if (document->building.contains(id)) {
        return nullptr;  // a template's own prototypes referring to it
    }
    // TemplateOf returns null for an unknown id without a message, so the error is raised here.
    if (!document->templateNodes.contains(id)) {
        Error("dangling reference: no template has the id \"" + id + "\" in " + document->display);
        return nullptr;
    }
    return TemplateOf(document, id);
}

// The document holds its templates weakly: a living one is shared, and an expired one is made
// again.
std::shared_ptr<const Template> SceneReader::TemplateOf(
    const std::shared_ptr<detail::Document>& document, std::string_view id) {
    if (const auto found = document->templates.find(id); found != document->templates.end()) {
        if (std::shared_ptr<const Template> alive = found->second.lock()) {
            return alive;
        }
    }
    const auto node = document->templateNodes.find(id);
    if (node == document->templateNodes.end()) {
        return nullptr;
    }
    auto made = std::make_shared<Template>(document, node->second, std::string(id));
    // Must be set before the prototypes are read, since their fields can lead back to
    // ResolveTemplate with this id.
    document->building.emplace(id);
    {
        // Errors of the template's own file are reported as this load's.
        SceneReader prototypes(_engine, document, Mode::Prototype,
                               _mode == Mode::Instance ? nullptr : _errors);
        made->_prototypes = prototypes.BuildPrototypes(*node->second);
    }
    document->building.erase(std::string(id));
    // Stored only once filled, so a lookup can't return a template whose prototypes are still
    // missing.
    document->templates[std::string(id)] = made;
    // The document's entry doesn't own the template; this one keeps it alive as long as the
    // reader.
    _made.push_back(made);
    return made;
}

}  // namespace vornik::scene_data
