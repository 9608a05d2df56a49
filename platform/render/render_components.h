#pragma once

// Makes the 3D drawing components placeable in scene files (Camera, MeshRenderer, Light) and
// material files loadable as assets ("material").

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::render {

void RegisterRenderComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::render
