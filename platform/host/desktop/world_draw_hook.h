#pragma once

// Where the modules that own a world join the window's drawing: the 3D physics scene draws its
// meshes in their material colours as the scene's camera sees them, the 2D physics scene its
// shapes. The host calls every hook each frame before the canvases, clipped to the phone's
// screen, so the user interface stays on top. No hook is registered yet; a module that adds one
// removes it before it goes.

#include "platform/host/desktop/phone_layout.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::desktop {

class Renderer2D;

struct WorldDrawContext {
    engine::Engine& engine;
    const PhoneLayout& layout;  // the screen's place in the window, and the pixel mapping
    Renderer2D& renderer;       // for flat shapes; 3D hooks issue their own OpenGL calls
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
