/*
 * Turns a material file into a new Material on each call, with no cache here, and throws if the
 * file can't be read or has the wrong form.
 */
#include "platform/render/material.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/files/read_file.h"
#include "platform/scene_data/field_traits.h"

namespace vornik::render {

std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file) {
    const files::ReadResult read = files::ReadFile(file, kMaxMaterialFileBytes);
    if (!read) {
        throw std::runtime_error("cannot read the material file " + files::DisplayName(file) +
                                 ": " + read.error->Describe());
    }
    // Exceptions are off and comments allowed; malformed text gives a discarded value, which is no
    // object and so fails the next check.
    const nlohmann::json json = nlohmann::json::parse(read.contents, nullptr, false, true);
    if (!json.is_object()) {
        throw std::runtime_error(file.string() + " is no material: a JSON object is expected");
    }
    auto material = std::make_shared<Material>();
    // Without a "color" the material stays opaque white, its default.
    if (json.contains("color") && !scene_data::detail::ReadColour(json["color"], material->color)) {
        throw std::runtime_error(file.string() + ": \"color\" is " + json["color"].dump() +
                                 ", not [r, g, b] or [r, g, b, a]");
    }
    return material;
}

}  // namespace vornik::render
