#include "platform/render/render_list.h"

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
    list.lightDirection = length > 1e-6f ? direction / length : kDefaultDirection;

    for (MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) {
            continue;
        }
        list.items.push_back(
            {renderer->mesh, renderer->transform().localToWorldMatrix(), renderer->displayColor()});
    }
    return list;
}

}  // namespace vornik::render
