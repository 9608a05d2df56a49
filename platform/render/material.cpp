#include "platform/render/material.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/scene_data/field_traits.h"

namespace vornik::render {

std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read the material file " + file.string());
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false, true);
    if (!json.is_object()) {
        throw std::runtime_error(file.string() + " is no material: a JSON object is expected");
    }
    auto material = std::make_shared<Material>();
    if (json.contains("color") && !scene_data::detail::ReadColour(json["color"], material->color)) {
        throw std::runtime_error(file.string() + ": \"color\" is " + json["color"].dump() +
                                 ", not [r, g, b] or [r, g, b, a]");
    }
    return material;
}

}  // namespace vornik::render
