#pragma once

// Draws the 2D physics world's shapes in the window: what the first active Camera2D sees (its
// object at the screen's centre, pixelsPerUnit pixels a unit), on the camera's background;
// without a camera, the world's origin at the centre at 100 pixels a unit and no background.
// Static shapes are filled in the camera's ground colour (an edge chain down to the screen's
// bottom, as terrain), bodies in a body colour, circles as wheels with a spoke so their turn
// shows, triggers as faint outlines. Only colliders in the world are drawn, so a hidden page's
// world is not.

#include "platform/host/gl/world_draw_hook.h"
#include "platform/physics2d/collider_2d.h"

namespace vornik::desktop {

class World2DView : public WorldDrawHook {
  public:
    void DrawShapes(WorldDrawContext& context) override;

  private:
    physics2d::ShapeOutline _outline;  // reused from shape to shape
    std::vector<glm::vec2> _points;
};

}  // namespace vornik::desktop
