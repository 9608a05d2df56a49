#pragma once

// What the 3D world looks like this frame, gathered from the engine's objects without any
// drawing library, so a host only has to draw it and a test can check it: the main camera's
// matrices, the summed lights and one item per visible mesh renderer in the camera's view, in
// hierarchy order.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/material.h"
#include "platform/render/primitive_mesh.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::render {

struct RenderItem {
    PrimitiveType mesh = PrimitiveType::Box;
    glm::mat4 model{1.0f};  // the object's local-to-world matrix
    Color color{1.0f};
};

struct RenderList {
    bool hasCamera = false;  // without a camera nothing is drawn, not even the background
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Color background{0, 0, 0, 1};
    // Unit vector the directional light travels along, and its colour × intensity (the sum of
    // the enabled directional lights, weighted by their strength).
    glm::vec3 lightDirection{0, -1, 0};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.0f};
    // The visible renderers whose meshes reach into the camera's view.
    std::vector<RenderItem> items;
    int culled = 0;  // visible renderers left out as wholly outside the view
};

// For a screen of width / height `aspect`.
RenderList CollectRenderList(engine::Engine& engine, float aspect);

}  // namespace vornik::render
