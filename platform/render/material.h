#pragma once

// What a mesh is drawn in: a colour, shared by every renderer that holds the same material, so
// recolouring a material recolours them all (a body whose parts share one material flashes as
// one). Scene files name a material file, {"asset": "materials/red.json"}; each engine loads a
// file once, so every field naming it holds the same material. Code may also make its own.
//
// A material file is a JSON object: {"color": [r, g, b, a]} (0..1; alpha may be left out).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace vornik::render {

using Color = glm::vec4;  // red, green, blue, alpha; 0..1

class Material {
  public:
    Material() = default;
    explicit Material(Color color) : color(color) {}

    Color color{1.0f};
};

// A larger material file is not read; ours hold one colour.
inline constexpr std::uintmax_t kMaxMaterialFileBytes = 1024 * 1024;

// Reads a material file; throws std::runtime_error naming the file and what is wrong with it.
std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file);

}  // namespace vornik::render
