#pragma once

// Draws the 3D world (render::CollectRenderList) into the phone's screen: cleared to the main
// camera's background, depth tested, every mesh in its colour with diffuse shading from the
// directional light plus the ambient light. Both faces of a triangle are drawn (the view is a
// mirror of OpenGL's, camera.h), so a mesh scaled by a negative factor still shows. Without a
// camera nothing is drawn and the screen stays as it was. The host adds one as a world hook.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host/gl/world_draw_hook.h"

namespace vornik::desktop {

class MeshPainter : public WorldDrawHook {
  public:
    struct Stats {
        int meshes = 0;
        int triangles = 0;
    };

    // Needs a current OpenGL 3.3 context; throws std::runtime_error when its shader does not build.
    MeshPainter();
    ~MeshPainter() override;
    MeshPainter(const MeshPainter&) = delete;
    MeshPainter& operator=(const MeshPainter&) = delete;

    void DrawMeshes(WorldDrawContext& context) override;
    Stats LastFrame() const { return _last; }

  private:
    struct Mesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    static constexpr std::size_t kPrimitives = 5;

    struct Instance;

    uint32_t _program = 0;
    int _viewProjectionUniform = -1;
    int _lightDirectionUniform = -1, _lightColorUniform = -1, _ambientUniform = -1;
    std::array<Mesh, kPrimitives> _meshes{};
    uint32_t _instances = 0;  // the frame's per-mesh matrices and colours
    std::vector<Instance> _batch;
    Stats _last;
};

}  // namespace vornik::desktop
