/*
 * Turns a node of a shared document into live copies, and a template into its JSON reference. The
 * object count taken at construction is reserved with the engine before an Instance reader builds
 * each copy.
 */
#include "platform/scene_data/template.h"

#include "platform/scene_data/document.h"
#include "platform/scene_data/scene_reader.h"

namespace vornik::scene_data {

// _objectCount is computed from _node, so _node must stay declared before it.
Template::Template(std::shared_ptr<detail::Document> document, const nlohmann::json* node,
                   std::string id)
    : _document(std::move(document)),
      _node(node),
      _id(std::move(id)),
      _objectCount(SceneReader::CountObjects(*_node)) {}

Template::~Template() = default;

const std::string& Template::file() const {
    return _document->display;
}

std::string Template::name() const {
    if (const auto found = _node->find("name"); found != _node->end() && found->is_string()) {
        return found->get<std::string>();
    }
    return _id;
}

engine::SceneObject& Template::Instantiate(engine::Engine& engine,
                                           engine::SceneObject* parent) const {
    // Reserved first, so a refusal throws before any object is made.
    engine.ReserveInstantiation(_objectCount, "template \"" + _id + "\" of " + file());
    SceneReader reader(engine, _document, SceneReader::Mode::Instance, nullptr);
    return reader.BuildInstance(*_node, parent);
}

namespace detail {
nlohmann::json WriteTemplate(const Template* made) {
    if (made == nullptr) {
        // Becomes JSON null, which ResolveTemplate reads back as no template.
        return nullptr;
    }
    return {{"template", made->id()}, {"file", made->file()}};
}
}  // namespace detail

}  // namespace vornik::scene_data
