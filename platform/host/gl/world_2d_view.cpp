/*
 * Turns the colliders of the 2D physics world into flat shapes in the window. Each outline arrives
 * in world units, is mapped through one function built from the camera and the phone layout, and
 * is handed to the renderer with fills before edges, so the edges stay visible. The outline and
 * point buffers are members refilled for each collider, which saves allocating them anew.
 */
#include "platform/host/gl/world_2d_view.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/host/gl/renderer_2d.h"
#include "platform/physics2d/camera_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/ui/screen.h"

namespace vornik::desktop {
namespace {

const Color kBody{0.85f, 0.29f, 0.23f, 1};
const Color kTyre{0.13f, 0.13f, 0.15f, 1};
const Color kRim{0.62f, 0.64f, 0.68f, 1};
const Color kTrigger{1, 1, 1, 0.35f};

// Alpha is kept and only the colour is scaled: a red of 0.85 becomes 0.51.
Color Darker(const Color& color) {
    return {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
}

}  // namespace

void World2DView::DrawShapes(WorldDrawContext& context) {
    auto* world = context.engine.FindService<physics2d::PhysicsWorld2D>();
    if (world == nullptr || world->colliders().empty()) {
        return;
    }
    const physics2d::Camera2D* camera = context.engine.FindObjectOfType<physics2d::Camera2D>();
    const glm::vec2 centre = camera != nullptr ? camera->centre() : glm::vec2(0);
    // The fallback also covers a camera whose pixelsPerUnit is zero or negative, which keeps the
    // division for the bottom edge below valid.
    const float perUnit =
        camera != nullptr && camera->pixelsPerUnit > 0 ? camera->pixelsPerUnit : 100.0f;
    const ui::Screen& phone = context.engine.Service<ui::Screen>();
    const glm::vec2 screen(static_cast<float>(phone.width()), static_cast<float>(phone.height()));
    const PhoneLayout& layout = context.layout;
    Renderer2D& renderer = context.renderer;
    const float scale = layout.Scale();
    // Offsets from the camera's centre become screen pixels around the middle of the screen, then
    // window coordinates. On a 1000 x 2000 screen at 100 pixels a unit, centred on the origin, (2,
    // 1) is screen point (700, 1100).
    const auto toWindow = [&](glm::vec2 p) {
        return layout.WindowFromScreen(screen * 0.5f + (p - centre) * perUnit);
    };
    // The world's height just under the screen's bottom: where terrain fills down to.
    const float bottom = centre.y - screen.y * 0.5f / perUnit - 1;
    const Color ground = camera != nullptr ? camera->ground : Color(0.36f, 0.52f, 0.27f, 1);
    if (camera != nullptr) {
        renderer.FillRect(layout.ScreenRect(), camera->background);
    }

    for (const physics2d::Collider2D* collider : world->colliders()) {
        if (!collider->Outline(_outline)) {
            continue;
        }
        const bool trigger = collider->isTrigger;
        // Chains and polygons use this; circles have their own wheel colours.
        const Color fill = collider->attachedRigidbody() == nullptr ? ground : kBody;
        _points.clear();
        for (const glm::vec2 p : _outline.points) {
            _points.push_back(toWindow(p));
        }
        switch (_outline.kind) {
            case physics2d::ShapeOutline::Kind::Chain:
                if (!trigger) {
                    // Each segment gets its own quad, so four points make three, and writing i + 1
                    // < size keeps an empty chain from wrapping around. The lower corners lie one
                    // unit below the visible edge: a 2000 pixel high screen at 100 pixels a unit,
                    // centred at height 0, ends at -10, and the quads reach -11.
                    for (std::size_t i = 0; i + 1 < _outline.points.size(); ++i) {
                        const glm::vec2 a = _outline.points[i];
                        const glm::vec2 b = _outline.points[i + 1];
                        const glm::vec2 quad[4] = {toWindow(a), toWindow(b),
                                                   toWindow({b.x, bottom}),
                                                   toWindow({a.x, bottom})};
                        renderer.FillPolygon(quad, fill);
                    }
                }
                renderer.DrawPolyline(_points, 4 * scale, trigger ? kTrigger : Darker(fill));
                break;
            case physics2d::ShapeOutline::Kind::Polygon:
                if (!trigger) {
                    renderer.FillPolygon(_points, fill);
                }
                // Repeating the first point closes the edge line. It comes after the fill, which
                // takes the points without the repeat, and relies on the outline having at least
                // one point.
                _points.push_back(_points.front());
                renderer.DrawPolyline(_points, 3 * scale, trigger ? kTrigger : Darker(fill));
                break;
            case physics2d::ShapeOutline::Kind::Circle: {
                const glm::vec2 at = toWindow(_outline.centre);
                // World units to screen pixels to window size: radius 0.4 at 100 pixels a unit and
                // scale 0.5 gives 20.
                const float radius = _outline.radius * perUnit * scale;
                if (trigger) {
                    renderer.FillCircle(at, radius, kTrigger);
                    break;
                }
                renderer.FillCircle(at, radius, kTyre);
                // The layers go from the outside in, each covering part of the last. For radius 20
                // the rim reaches 12.4, leaving a ring of tyre, and the hub drawn last is 4.
                renderer.FillCircle(at, radius * 0.62f, kRim);
                // Window y grows downwards: a counter-clockwise turn is drawn with -sin.
                const glm::vec2 spoke(std::cos(_outline.angle), -std::sin(_outline.angle));
                // The line spans the rim from side to side. Its width is 3.6 for radius 20, and
                // the floor of 2 takes over below a radius of about 11, so small wheels still show
                // their turn.
                renderer.DrawLine(at - spoke * radius * 0.62f, at + spoke * radius * 0.62f,
                                  std::max(2.0f, radius * 0.18f), kTyre);
                renderer.FillCircle(at, radius * 0.2f, kTyre);
                break;
            }
        }
    }
}

}  // namespace vornik::desktop
