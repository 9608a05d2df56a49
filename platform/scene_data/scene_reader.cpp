/*
 * Turns parsed scene and template JSON into objects or component prototypes, collecting problems
 * as LoadErrors instead of stopping at them. Index fills the template maps that BuildScene walks,
 * so it has to run first. Building takes two passes: CreateTree or BuildPrototypes makes the
 * components and queues their field values, then ReadPending fills them in, when a scene's objects
 * all exist. _object, _component and the field path say where the reader is and must be set before
 * Error is called. Queued entries point into the JSON, which has to stay alive and unchanged
 * meanwhile.
 */
#include "platform/scene_data/scene_reader.h"

#include <algorithm>
#include <variant>

#include "platform/files/read_file.h"
#include "platform/log/log.h"
#include "platform/scene_data/asset_cache.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/json_text.h"
#include "platform/scene_data/scene_file.h"

namespace vornik::scene_data {
namespace {

using nlohmann::json;

// The keys ReadParts lets through without an error. It reads the first four but active itself;
// active, components and children are left to its callers, so a new key needs both an entry here
// and code that reads it.
constexpr std::string_view kObjectKeys[] = {"id",        "name",       "tag",     "active",
                                            "transform", "components", "children"};

bool IsObjectKey(std::string_view key) {
    for (std::string_view known : kObjectKeys) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

// Building a tree recurses once per level, here and in the engine's walks over the hierarchy, so
// a file nesting objects without end would overflow the stack. No scene comes near this.
constexpr int kMaxDepth = 100;

// Every id in a tree down to kMaxDepth, with the label of the object for messages.
void CollectIds(const json& node, std::vector<std::string>& ids, int depth = 0) {
    // The root is depth 0, so ids are taken down to depth 100 and a node at 101 is ignored.
    // CreateTree builds exactly those levels, which keeps ids of objects that are left out from
    // counting as duplicates.
    if (!node.is_object() || depth > kMaxDepth) {
        return;
    }
    // An id of another kind is passed over silently here; ReadParts reports it when the object is
    // read.
    if (const auto id = node.find("id"); id != node.end() && id->is_string()) {
        ids.push_back(id->get<std::string>());
    }
    if (const auto children = node.find("children");
        children != node.end() && children->is_array()) {
        for (const json& child : *children) {
            CollectIds(child, ids, depth + 1);
        }
    }
}

}  // namespace

SceneReader::SceneReader(engine::Engine& engine, std::shared_ptr<detail::Document> document,
                         Mode mode, std::vector<LoadError>* errors)
    : _engine(engine),
      _registry(scene_data::Registry(engine)),
      _document(std::move(document)),
      _mode(mode),
      _errors(errors) {}

// Checks the top level of the file and records where its templates are. One count of ids spans
// objects and templates, so an object and a template sharing an id are duplicates as well.
void SceneReader::Index(detail::Document& document, std::vector<LoadError>* errors) {
    const json& root = document.root;
    std::map<std::string, int, std::less<>> seen;
    const auto note = [&](const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            // Testing for exactly 2 reports an id once, however often it is repeated: a third
            // "door" raises the count to 3 and adds no further error.
            if (++seen[id] == 2) {
                Report(errors, LoadError{document.display, id, "",
                                         "duplicate id: ids must be unique in their file; "
                                         "references reach the first"});
            }
        }
    };
    for (const auto& [key, value] : root.items()) {
        if (key != "objects" && key != "templates" && key != "name") {
            Report(errors, LoadError{document.display, "", "",
                                     "unknown key \"" + key +
                                         "\" (a file has \"objects\" and \"templates\")"});
        }
    }
    // A value that is not a list gives no ids and no error at this point; BuildScene reports the
    // wrong kind.
    if (const auto objects = root.find("objects"); objects != root.end()) {
        std::vector<std::string> ids;
        if (objects->is_array()) {
            for (const json& node : *objects) {
                CollectIds(node, ids);
            }
        }
        note(ids);
    }
    if (const auto templates = root.find("templates"); templates != root.end()) {
        if (!templates->is_array()) {
            Report(errors, LoadError{document.display, "", "",
                                     "wrong kind: \"templates\" must be a list of objects, not " +
                                         DescribeJson(*templates)});
            return;
        }
        for (const json& node : *templates) {
            const auto id = node.is_object() ? node.find("id") : node.end();
            // The order of the tests matters: id may be dereferenced only once the node is known
            // to be an object and the key was found.
            if (!node.is_object() || id == node.end() || !id->is_string()) {
                Report(errors, LoadError{document.display, Label(node), "",
                                         "a template needs an id to be referred to"});
                continue;
            }
            std::vector<std::string> ids;
            CollectIds(node, ids);
            note(ids);
            const std::string rootId = id->get<std::string>();
            // The map keeps the address of a node inside document.root, so the root must not be
            // moved or edited afterwards. emplace leaves an existing entry alone, which is why the
            // first of two templates with one id wins.
            document.templateNodes.emplace(rootId, &node);
            // Maps each id in the tree to the template holding it. For a template "door" with a
            // child "handle", both "door" and "handle" lead to "door", since CollectIds starts
            // with the root itself.
            for (const std::string& inner : ids) {
                document.templateIds.emplace(inner, rootId);
            }
        }
    }
}

// Prefers the id to the name, and skips either when it is not a string, so it can label malformed
// nodes in messages.
std::string SceneReader::Label(const json& node) {
    if (node.is_object()) {
        if (const auto id = node.find("id"); id != node.end() && id->is_string()) {
            return id->get<std::string>();
        }
        if (const auto name = node.find("name"); name != node.end() && name->is_string()) {
            return name->get<std::string>();
        }
    }
    // TreeLabel compares against this exact text, so the two must change together.
    return "(unnamed)";
}

// Names an object for messages. The call for depth 0 stores the root's label, so it must come
// before the calls for objects below it: an unnamed grandchild of "door" becomes (unnamed, 2
// levels below "door").
std::string SceneReader::TreeLabel(const json& node, int depth) {
    std::string label = Label(node);
    if (depth == 0) {
        _treeRoot = label;
    } else if (label == "(unnamed)") {
        // Where it is, since nothing else tells it apart.
        label = "(unnamed, " + std::to_string(depth) + (depth == 1 ? " level" : " levels") +
                " below \"" + _treeRoot + "\")";
    }
    return label;
}

// The text holds only for an object at depth kMaxDepth, which is where both tree walks call it.
std::string SceneReader::TooDeep() const {
    return "objects nest at most " + std::to_string(kMaxDepth) +
           " levels deep; the children of this one, " + std::to_string(kMaxDepth) +
           " levels below \"" + _treeRoot + "\", are left out";
}

// Joins the component and the path into the field's name: component "Door" with path "speed" gives
// "Door.speed", a transform gives "transform.position" because no component is set then, and with
// neither the error is about the object as a whole.
void SceneReader::Error(std::string_view message) {
    std::string field = Path();
    if (!_component.empty()) {
        field = field.empty() ? _component : _component + "." + field;
    }
    Report(_errors, LoadError{_document->display, _object, field, std::string(message)});
}

// Creates all the trees before reading any component field, so that a field can refer to an object
// further down the file. A file without "objects" is no error and builds none.
void SceneReader::BuildScene() {
    const json& root = _document->root;
    const auto objects = root.find("objects");
    if (objects != root.end() && !objects->is_array()) {
        Error("wrong kind: \"objects\" must be a list of objects, not " + DescribeJson(*objects));
        return;
    }
    // Held open until the fields are read, because Awake and OnEnable run when the outermost build
    // ends and would otherwise see components still at their defaults.
    engine::Engine::BuildScope scope(_engine);
    std::vector<Pending> pending;
    if (objects != root.end()) {
        for (const json& node : *objects) {
            CreateTree(node, nullptr, pending);
        }
    }
    // Published before ReadPending, so the live objects are already known to the document while
    // fields are being read.
    for (const auto& [id, object] : _ids) {
        _document->liveObjects.emplace(id, engine::Ref<engine::SceneObject>(object));
    }
    ReadPending(pending);
    // Templates nobody refers to are still checked now, so their errors show at load.
    for (const auto& [id, node] : _document->templateNodes) {
        TemplateOf(_document, id);
    }
}

// Builds one template tree under parent. It returns a reference, so it must always have an object
// to give: when the node is not a JSON object CreateTree returns null, and an empty object takes
// its place.
engine::SceneObject& SceneReader::BuildInstance(const json& node, engine::SceneObject* parent) {
    engine::Engine::BuildScope scope(_engine);
    std::vector<Pending> pending;
    engine::SceneObject* root = CreateTree(node, parent, pending);
    ReadPending(pending);
    if (root == nullptr) {  // reported when the template was loaded
        root = &_engine.CreateObject(Label(node), parent);
    }
    return *root;
}

// Uses an explicit stack instead of recursion; the order of the visits does not affect the count.
// A root with two children, one of which has a child of its own, gives 4.
std::size_t SceneReader::CountObjects(const json& node) {
    // As CreateTree walks: objects only, children left out below kMaxDepth.
    std::size_t count = 0;
    std::vector<std::pair<const json*, int>> pending{{&node, 0}};
    while (!pending.empty()) {
        // Copied out of the vector, since pop_back destroys the entry and the emplace_back calls
        // below may reallocate.
        const auto [at, depth] = pending.back();
        pending.pop_back();
        if (!at->is_object()) {
            continue;
        }
        ++count;
        if (const auto children = at->find("children");
            children != at->end() && children->is_array() && depth < kMaxDepth) {
            for (const json& child : *children) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    // A node that is not an object counts 0, yet BuildInstance still creates one object for it,
    // hence at least 1.
    return std::max<std::size_t>(count, 1);
}

// Returns the components of the template's root with their fields read. Those of its descendants
// are made and read as well, but just for the errors this finds, and are then discarded.
std::vector<std::unique_ptr<engine::Component>> SceneReader::BuildPrototypes(const json& node) {
    std::vector<std::string> ids;
    CollectIds(node, ids);
    // Taken from the whole tree before any field is read, so an id is already known when a field
    // earlier in the tree refers to it.
    _internal.insert(ids.begin(), ids.end());
    std::vector<std::unique_ptr<engine::Component>> loose;
    std::vector<Pending> pending;
    if (node.is_object()) {
        // Nothing of the template is built until it is instantiated, and instances report
        // nothing, so every part of its tree is checked here, as a scene object's would be.
        std::vector<std::unique_ptr<engine::Component>> inner;
        // The lambda receives itself as self because it has no name to recurse by. It takes the
        // same steps as CreateTree, with the same depth limit, and creates no scene objects.
        const auto walk = [&](auto& self, const json& at, int depth) -> void {
            _component.clear();
            _object = TreeLabel(at, depth);
            if (!at.is_object()) {
                Error("wrong kind: an object must be {\"id\": ..., \"name\": ..., ...}, not " +
                      DescribeJson(at));
                return;
            }
            // The parts are dropped; the call is for the errors it reports.
            ReadParts(at);
            if (const auto components = at.find("components"); components != at.end()) {
                // Depth 0 goes to the list that is returned, anything deeper to inner.
                ReadComponents(*components, nullptr, pending, depth == 0 ? &loose : &inner);
            }
            if (const auto children = at.find("children"); children != at.end()) {
                if (!children->is_array()) {
                    Error("wrong kind: children must be a list of objects, not " +
                          DescribeJson(*children));
                } else if (depth >= kMaxDepth && !children->empty()) {
                    Error(TooDeep());
                } else {
                    for (const json& child : *children) {
                        self(self, child, depth + 1);
                    }
                }
            }
            // The children have changed _object, so it is set back before an error about this
            // object's active flag.
            _object = TreeLabel(at, depth);
            _component.clear();
            ReadActive(at);
        };
        walk(walk, node, 0);
        // Has to run inside this block: pending holds plain pointers to components that inner
        // owns, and inner is destroyed at its end.
        ReadPending(pending);
    }
    return loose;
}

// Creates the object, its components and its children, depth first, and leaves component fields
// queued in pending. Null means the node was not an object; the parent's loop ignores that and
// goes on with the next child.
engine::SceneObject* SceneReader::CreateTree(const json& node, engine::SceneObject* parent,
                                             std::vector<Pending>& pending, int depth) {
    _component.clear();
    _object = TreeLabel(node, depth);
    if (!node.is_object()) {
        Error("wrong kind: an object must be {\"id\": ..., \"name\": ..., ...}, not " +
              DescribeJson(node));
        return nullptr;
    }
    ObjectParts parts = ReadParts(node);
    engine::SceneObject& object = _engine.CreateObject(parts.name, parent);
    if (!parts.id.empty()) {
        _ids.emplace(parts.id, &object);  // a duplicate was reported when the file was indexed
    }
    if (parts.tag) {
        object.tag = *parts.tag;
    }
    object.transform().localPosition = parts.position;
    object.transform().localRotation = parts.rotation;
    object.transform().localScale = parts.scale;
    if (const auto found = node.find("components"); found != node.end()) {
        ReadComponents(*found, &object, pending, nullptr);
    }
    // An object at depth 99 still gets its children, at depth 100; theirs are left out with an
    // error. An empty list at the limit leaves nothing out and is not reported.
    if (const auto found = node.find("children"); found != node.end()) {
        if (!found->is_array()) {
            Error("wrong kind: children must be a list of objects, not " + DescribeJson(*found));
        } else if (depth >= kMaxDepth && !found->empty()) {
            Error(TooDeep());
        } else {
            for (const json& child : *found) {
                CreateTree(child, &object, pending, depth + 1);
            }
        }
    }
    // The recursion left _object at the last descendant, so an error in active would otherwise
    // name the wrong object.
    _object = TreeLabel(node, depth);
    _component.clear();
    if (const std::optional<bool> active = ReadActive(node)) {
        object.SetActive(*active);
    }
    return &object;
}

SceneReader::ObjectParts SceneReader::ReadParts(const json& node) {
    ObjectParts parts;
    for (const auto& [key, value] : node.items()) {
        if (!IsObjectKey(key)) {
            Error("unknown key \"" + key + "\" in an object");
        }
    }
    if (const auto found = node.find("id"); found != node.end()) {
        if (found->is_string()) {
            parts.id = found->get<std::string>();
        } else {
            Error("wrong kind: the id must be a string, not " + DescribeJson(*found));
        }
    }
    // The fallback is set first and replaced by a valid name. {"id": "door"} is named "door", a
    // node with neither is "Object", and a name of the wrong kind is reported and keeps the
    // fallback.
    parts.name = parts.id.empty() ? "Object" : parts.id;
    if (const auto found = node.find("name"); found != node.end()) {
        if (found->is_string()) {
            parts.name = found->get<std::string>();
        } else {
            Error("wrong kind: the name must be a string, not " + DescribeJson(*found));
        }
    }
    if (const auto found = node.find("tag"); found != node.end()) {
        if (found->is_string()) {
            parts.tag = found->get<std::string>();
        } else {
            Error("wrong kind: the tag must be a string, not " + DescribeJson(*found));
        }
    }
    if (const auto found = node.find("transform"); found != node.end()) {
        ReadTransform(parts, *found);
    }
    return parts;
}

// None stands for both a missing and a wrong value, so CreateTree leaves the object's active state
// untouched in either case.
std::optional<bool> SceneReader::ReadActive(const json& node) {
    const auto found = node.find("active");
    if (found == node.end()) {
        return std::nullopt;
    }
    if (!found->is_boolean()) {
        Error("wrong kind: active must be true or false, not " + DescribeJson(*found));
        return std::nullopt;
    }
    return found->get<bool>();
}

// Makes the listed components and gives them to object, or to loose when object is null, so one of
// the two must be set. An entry that cannot be made is reported and skipped; a bad enabled or
// fields value still leaves the component in place.
void SceneReader::ReadComponents(const json& components, engine::SceneObject* object,
                                 std::vector<Pending>& pending,
                                 std::vector<std::unique_ptr<engine::Component>>* loose) {
    if (!components.is_array()) {
        Error("wrong kind: components must be a list, not " + DescribeJson(components));
        return;
    }
    for (const json& entry : components) {
        // Without this, an error in this entry's shape would be put down to the component before
        // it.
        _component.clear();
        // contains must come before the lookup: operator[] on a const json is undefined for a
        // missing key.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error("wrong kind: a component must be {\"type\": \"Name\", \"fields\": {...}}, not " +
                  DescribeJson(entry));
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentDescriptor* type = _registry.Find(typeName);
        if (type == nullptr) {
            Error("unknown component type \"" + typeName + "\"; the component is left out");
            continue;
        }
        _component = typeName;
        for (const auto& [key, value] : entry.items()) {
            if (key != "type" && key != "enabled" && key != "fields") {
                Error("unknown key \"" + key + "\" in a component (fields go under \"fields\")");
            }
        }
        std::unique_ptr<engine::Component> made = type->Create();
        if (made == nullptr) {
            Error("the type cannot be made (abstract or without a default constructor)");
            continue;
        }
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (enabled->is_boolean()) {
                made->SetEnabled(enabled->get<bool>());
            } else {
                Error("wrong kind: enabled must be true or false, not " + DescribeJson(*enabled));
            }
        }
        const json* fields = nullptr;
        if (const auto found = entry.find("fields"); found != entry.end()) {
            if (found->is_object()) {
                fields = &*found;
            } else {
                Error("wrong kind: fields must be an object {\"name\": value}, not " +
                      DescribeJson(*found));
            }
        }
        // Taken before the move empties made; the component stays at this address whichever owner
        // receives it.
        engine::Component* component = made.get();
        if (object != nullptr) {
            object->AttachComponent(std::move(made));
        } else {
            loose->push_back(std::move(made));
        }
        // A component without fields is not queued and so gets no Edited call from ReadPending,
        // while an empty "fields" object is queued and does.
        if (fields != nullptr) {
            pending.push_back(Pending{component, type, fields, _object});
        }
    }
    _component.clear();
}

// Fills in the parts the file gives; a missing key leaves the value ObjectParts started with. The
// nested scopes make the path "transform.position", also for errors the field traits report
// through this reader.
void SceneReader::ReadTransform(ObjectParts& transform, const json& json) {
    PathScope at(*this, "transform");
    if (!json.is_object()) {
        Error("wrong kind: expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}, got " +
              DescribeJson(json));
        return;
    }
    for (const auto& [key, value] : json.items()) {
        PathScope part(*this, key);
        if (key == "position") {
            FieldTraits<glm::vec3>::Read(transform.position, value, *this);
        } else if (key == "rotation") {
            FieldTraits<glm::quat>::Read(transform.rotation, value, *this);
        } else if (key == "scale") {
            FieldTraits<glm::vec3>::Read(transform.scale, value, *this);
        } else {
            Error("unknown key (a transform has position, rotation and scale)");
        }
    }
}

// Fills in the queued fields. Creation has moved on since an entry was queued, so its object label
// and component name are restored first for the messages.
void SceneReader::ReadPending(std::vector<Pending>& pending) {
    for (const Pending& entry : pending) {
        _object = entry.object;
        _component = entry.type->typeName();
        entry.type->ReadFields(entry.type->Self(*entry.component), *entry.fields, *this);
        // Called once this component's own fields are read; those of components later in the list
        // may still be unread.
        entry.type->Edited(*entry.component);
    }
    _component.clear();
}

}  // namespace vornik::scene_data
