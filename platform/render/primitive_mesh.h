#pragma once

// The meshes every host can draw without a model file, made in code, at the sizes game engines
// give their primitives: a cube of edge 1, a sphere of diameter 1, a capsule of height 2 and
// diameter 1 and a cylinder of height 2 and diameter 1 (both along y), a plane of 10 × 10 facing
// up (+y). All are centred on their object's origin.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene_data/enum_names.h"

namespace vornik::render {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane };

inline constexpr scene_data::EnumName<PrimitiveType> kPrimitiveTypeNames[] = {
    {"Box", PrimitiveType::Box},
    {"Sphere", PrimitiveType::Sphere},
    {"Capsule", PrimitiveType::Capsule},
    {"Cylinder", PrimitiveType::Cylinder},
    {"Plane", PrimitiveType::Plane}};
constexpr std::span<const scene_data::EnumName<PrimitiveType>> EnumNames(PrimitiveType) {
    return kPrimitiveTypeNames;
}

// Triangles with outward unit normals, counter-clockwise seen from outside.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
};

// Made once per type, on first use.
const MeshData& PrimitiveMesh(PrimitiveType type);
// The radius of the smallest sphere about the origin that holds the mesh.
float PrimitiveRadius(PrimitiveType type);

}  // namespace vornik::render
