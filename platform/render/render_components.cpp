#include "platform/render/render_components.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::render {

void RegisterRenderComponents(scene_data::ComponentRegistry& registry) {
    // Held as const by the cache, handed out mutable by the material field (material_field.h).
    registry.AddAssetKind<Material>("material", [](const std::filesystem::path& file) {
        return std::shared_ptr<const Material>(LoadMaterial(file));
    });
    registry.Add<Camera>();
    registry.Add<MeshRenderer>();
    registry.Add<Light>();
}

}  // namespace vornik::render
