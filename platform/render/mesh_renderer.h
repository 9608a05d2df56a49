#pragma once

// Draws a primitive mesh (primitive_mesh.h) at its object's world pose and scale, in a colour:
// the material's when it has one (shared with every renderer holding that material), else its
// own. A disabled renderer, or one on an inactive object, is not drawn.

#include <memory>

#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/render/material_field.h"
#include "platform/render/primitive_mesh.h"
#include "platform/scene_data/described.h"

namespace vornik::render {

class MeshRenderer : public scene_data::Described<MeshRenderer> {
  public:
    PrimitiveType mesh = PrimitiveType::Box;

    // The colour it is drawn in now.
    Color displayColor() const { return _material ? _material->color : _color; }

    const std::shared_ptr<Material>& material() const { return _material; }
    // Draws in this material from now on (null: in the renderer's own colour).
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    // The renderer's own colour, used while it has no material.
    Color color() const { return _color; }
    // Sets the renderer's own colour and lets go of its material, so only this renderer changes.
    void SetColor(const Color& color) {
        _color = color;
        _material.reset();
    }

    std::string TypeName() const override { return "MeshRenderer"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("mesh", &MeshRenderer::mesh)
            .Field("color", &MeshRenderer::_color)
            .Field("material", &MeshRenderer::_material);
    }

  private:
    Color _color{1.0f};
    std::shared_ptr<Material> _material;
};

}  // namespace vornik::render
