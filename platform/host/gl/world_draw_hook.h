#pragma once

// Where the modules that own a world join the window's drawing: the host's own MeshPainter draws
// the 3D world's meshes in their colours as the main camera sees them, and its World2DView
// (world_2d_view.h) the 2D physics world's shapes. The host calls every hook each frame between
// the backdrop canvases (negative sortingOrder) and the others, clipped to the phone's screen,
// so the user interface stays on top. A module that adds a hook removes it before it goes.

#include <glm/vec2.hpp>

#include "platform/host/gl/phone_layout.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::desktop {

class Renderer2D;

struct WorldDrawContext {
    engine::Engine& engine;
    const PhoneLayout& layout;   // the screen's place in the window, and the pixel mapping
    Renderer2D& renderer;        // for flat shapes; 3D hooks issue their own OpenGL calls
    glm::ivec2 windowSize{1};    // window coordinates (the layout's)
    glm::ivec2 drawableSize{1};  // framebuffer pixels (more on high-density displays)
};

class WorldDrawHook {
  public:
    virtual ~WorldDrawHook() = default;
    // 3D meshes, drawn first, with depth testing inside the screen's viewport.
    virtual void DrawMeshes(WorldDrawContext& context) { (void)context; }
    // 2D shapes (bodies, wheels, terrain), drawn over the meshes.
    virtual void DrawShapes(WorldDrawContext& context) { (void)context; }
};

}  // namespace vornik::desktop
