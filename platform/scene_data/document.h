#pragma once

// Internal to scene data: one parsed scene or template file, shared by the templates described in
// it (instantiating one reads its description again) and by the template library of the engine.

#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace vornik::scene_data {
class Template;
}

namespace vornik::scene_data::detail {

struct Document {
    std::string display;  // the file as messages name it
    nlohmann::json root;
    // Template roots by id, and every id inside a template with the root it belongs to.
    std::map<std::string, const nlohmann::json*, std::less<>> templateNodes;
    std::map<std::string, std::string, std::less<>> templateIds;
    // The live objects the file built, by id: what its templates' outside references reach.
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> liveObjects;
    // Templates made so far, without keeping them alive.
    std::map<std::string, std::weak_ptr<const Template>, std::less<>> templates;
    // Templates whose prototypes are being built: a reference to one of them from inside its own
    // prototypes reads as null instead of recursing.
    std::set<std::string, std::less<>> building;
};

}  // namespace vornik::scene_data::detail
