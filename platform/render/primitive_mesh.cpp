#include "platform/render/primitive_mesh.h"

#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace vornik::render {
namespace {

// Round enough at a phone's size, and few enough triangles for a software rasteriser.
constexpr int kSegments = 16;  // around the y axis
constexpr int kRings = 8;      // pole to pole of a sphere

constexpr float kPi = std::numbers::pi_v<float>;

void Quad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    // Each face: its normal, and two axes along it whose cross product is the normal, so the
    // corners go counter-clockwise seen from outside.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}, glm::vec3{0, 0, 1}},
        {glm::vec3{-1, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 1, 0}, glm::vec3{0, 0, 1}, glm::vec3{1, 0, 0}},
        {glm::vec3{0, -1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}},
        {glm::vec3{0, 0, 1}, glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 0, -1}, glm::vec3{0, 1, 0}, glm::vec3{1, 0, 0}},
    }};
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c = n * h;
        Quad(mesh, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
    return mesh;
}

// A surface of revolution about y from a profile of (radius, y, normal radius, normal y) points,
// bottom to top; each profile point becomes a ring.
MeshData Revolve(const std::vector<std::array<float, 4>>& profile) {
    MeshData mesh;
    for (const auto& [r, y, nr, ny] : profile) {
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
            const float cx = std::sin(angle), cz = std::cos(angle);
            mesh.positions.push_back({r * cx, y, r * cz});
            mesh.normals.push_back(glm::normalize(glm::vec3{nr * cx, ny, nr * cz}));
        }
    }
    const auto ring = static_cast<std::uint32_t>(kSegments + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            const std::uint32_t a = i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Seen from outside, going around with increasing angle is counter-clockwise when
            // rising.
            mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    }
    return mesh;
}

// Half sphere rings of radius r centred at (0, y0), from the pole (bottom when down) to the
// equator, or from the equator to the pole.
void Cap(std::vector<std::array<float, 4>>& profile, float r, float y0, bool bottom) {
    for (int i = 0; i <= kRings / 2; ++i) {
        const float t = static_cast<float>(i) / (kRings / 2);  // 0..1
        const float angle = bottom ? -kPi / 2 + t * kPi / 2 : t * kPi / 2;
        const float nr = std::cos(angle), ny = std::sin(angle);
        profile.push_back({r * nr, y0 + r * ny, nr, ny});
    }
}

MeshData Sphere() {
    std::vector<std::array<float, 4>> profile;
    for (int i = 0; i <= kRings; ++i) {
        const float angle = -kPi / 2 + kPi * static_cast<float>(i) / kRings;
        profile.push_back(
            {0.5f * std::cos(angle), 0.5f * std::sin(angle), std::cos(angle), std::sin(angle)});
    }
    return Revolve(profile);
}

MeshData Capsule() {
    std::vector<std::array<float, 4>> profile;
    Cap(profile, 0.5f, -0.5f, true);
    Cap(profile, 0.5f, 0.5f, false);
    return Revolve(profile);
}

MeshData Cylinder() {
    // The side, then the two flat ends with their own normals (a sharp edge).
    MeshData mesh = Revolve({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
    for (const float y : {-1.0f, 1.0f}) {
        const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
        const glm::vec3 normal{0, y, 0};
        mesh.positions.push_back({0, y, 0});
        mesh.normals.push_back(normal);
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
            mesh.positions.push_back({0.5f * std::sin(angle), y, 0.5f * std::cos(angle)});
            mesh.normals.push_back(normal);
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            const std::uint32_t a = centre + 1 + s, b = a + 1;
            // The top seen from above turns the other way from the bottom seen from below.
            if (y > 0) {
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            } else {
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
            }
        }
    }
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    Quad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return mesh;
}

}  // namespace

float PrimitiveRadius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return 0.8660254f;  // half the cube's diagonal
        case PrimitiveType::Sphere:
            return 0.5f;
        case PrimitiveType::Capsule:
            return 1.0f;
        case PrimitiveType::Cylinder:
            return 1.118034f;  // to a rim's edge: √(1² + 0.5²)
        case PrimitiveType::Plane:
            return 7.0710678f;
    }
    return 7.1f;
}

const MeshData& PrimitiveMesh(PrimitiveType type) {
    static const std::array<MeshData, 5> meshes{Box(), Sphere(), Capsule(), Cylinder(), Plane()};
    const auto index = static_cast<std::size_t>(type);
    return meshes[index < meshes.size() ? index : 0];
}

}  // namespace vornik::render
