/*
 * Builds the list of what to draw in one frame: camera first, then lights, then meshes. Without a
 * main camera it stops at once and returns a list at its defaults. Enabled lights are summed into
 * one directional and one ambient term. The camera's projection and view matrices then give six
 * planes, against which the bounding sphere of each enabled renderer is tested, so each ends up
 * either as an item or in the culled count.
 */
#include "platform/render/render_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace vornik::render {
namespace {

const glm::vec3 kDefaultDirection = glm::normalize(glm::vec3{0.3f, -1.0f, 0.5f});
constexpr float kDefaultAmbient = 0.35f;

// The six planes of the view's frustum, pointing inwards (a·x + b·y + c·z + d ≥ 0 inside).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection) {
    // glm stores columns, so after transposing, m[i] is row i of the matrix. A point is inside
    // when -w ≤ x ≤ w, and likewise for y and z, which gives row 3 plus or minus each other row.
    const glm::mat4 m = glm::transpose(viewProjection);
    std::array<glm::vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                    m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        // Scaled to a unit normal, so that OutOfView can compare the plane's result with a radius
        // as a distance.
        plane = length > 0 ? plane / length : plane;
    }
    return planes;
}

// May keep a mesh that is just outside near a corner of the view, but drops one only when its
// whole sphere is behind a single plane.
bool OutOfView(const std::array<glm::vec4, 6>& planes, const glm::mat4& model, float radius) {
    const glm::vec3 centre(model[3]);
    // The longest axis decides under uneven scale: radius 0.5 scaled by (1, 3, 1) reaches 1.5, so
    // a centre 1.4 behind a plane stays and one 1.6 behind goes.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    const float reach = radius * scale;
    for (const glm::vec4& plane : planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -reach) {
            return true;
        }
    }
    return false;
}

float Strength(const Light& light) {
    return std::isfinite(light.intensity) && light.intensity > 0 ? light.intensity : 0.0f;
}

}  // namespace

RenderList CollectRenderList(engine::Engine& engine, float aspect) {
    RenderList list;
    Camera* camera = Camera::Main(engine);
    if (!camera) {
        return list;
    }
    list.hasCamera = true;
    list.view = camera->ViewMatrix();
    list.projection = camera->ProjectionMatrix(aspect);
    list.background = camera->backgroundColor;

    bool anyLight = false;
    glm::vec3 direction{0.0f};
    for (Light* light : engine.FindObjectsOfType<Light>()) {
        if (!light->enabled()) {
            continue;
        }
        // Set even at zero strength, so a scene whose lights are all dimmed to 0 stays dark and
        // doesn't get the default lighting.
        anyLight = true;
        const glm::vec3 colour = glm::vec3(light->color) * Strength(*light);
        if (light->type == LightType::Ambient) {
            list.ambient += colour;
        } else {
            list.lightColor += colour;
            direction += light->transform().forward() * Strength(*light);
        }
    }
    if (!anyLight) {
        list.lightColor = glm::vec3(1.0f);
        list.ambient = glm::vec3(kDefaultAmbient);
        direction = kDefaultDirection;
    }
    const float length = glm::length(direction);
    // Opposed lights of equal strength cancel out, and ambient lights add no direction; dividing
    // by that near-zero length would give no usable unit vector.
    list.lightDirection = length > 1e-6f ? direction / length : kDefaultDirection;

    // What lies wholly outside the view is left out: most of a long track is behind the
    // camera or beyond the far plane.
    const auto planes = FrustumPlanes(list.projection * list.view);
    for (MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) {
            continue;
        }
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        if (OutOfView(planes, model, PrimitiveRadius(renderer->mesh))) {
            ++list.culled;
            continue;
        }
        list.items.push_back({renderer->mesh, model, renderer->displayColor()});
    }
    return list;
}

}  // namespace vornik::render
