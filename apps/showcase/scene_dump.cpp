/*
 * Walks the active scene and then the kept one, writing each object before its children. The path
 * is built on the way down by handing each child its parent's path, so a root, given an empty one,
 * starts with its own name.
 */
#include "apps/showcase/scene_dump.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace vornik::showcase {
namespace {

void Dump(std::ostream& out, const engine::SceneObject& object, const std::string& parent) {
    const std::string path = parent.empty() ? object.name : parent + "/" + object.name;
    const glm::vec3 p = object.transform().position();
    const glm::quat r = object.transform().rotation();
    nlohmann::ordered_json line;
    line["path"] = path;
    line["tag"] = object.tag;
    line["activeSelf"] = object.activeSelf();
    line["activeInHierarchy"] = object.activeInHierarchy();
    line["position"] = {p.x, p.y, p.z};
    // The quaternion is written with w last, which a reader must follow to rebuild the rotation.
    line["rotation"] = {r.x, r.y, r.z, r.w};
    // Dump without an indent puts no line breaks in the JSON, which keeps one object to one line.
    out << line.dump() << "\n";
    for (const auto& child : object.children()) {
        Dump(out, *child, path);
    }
}

}  // namespace

void WriteSceneDump(std::ostream& out, engine::Engine& engine) {
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.KeptScene()}) {
        for (const auto& root : scene->roots()) {
            Dump(out, *root, "");
        }
    }
}

}  // namespace vornik::showcase
