#pragma once

// The hammer's and the body's materials as the runner's components hold them: a shared material
// that code may recolour (every renderer holding it changes), or none. A missing material reads as
// white and leaves renderers and materials alone, so a scene without one still plays.

#include <memory>

#include "platform/render/material.h"
#include "platform/render/material_field.h"
#include "platform/render/mesh_renderer.h"

namespace vornik::runner {

using MaterialRef = std::shared_ptr<render::Material>;

inline render::Color MaterialColor(const MaterialRef& material) {
    return material ? material->color : render::Color(1.0f);
}

inline void SetMaterialColor(const MaterialRef& material, const render::Color& color) {
    if (material) {
        material->color = color;
    }
}

inline void SetRendererMaterial(render::MeshRenderer* renderer, const MaterialRef& material) {
    if (renderer != nullptr && material) {
        renderer->SetMaterial(material);
    }
}

}  // namespace vornik::runner
