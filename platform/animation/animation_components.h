#pragma once

// Makes Animator and Animation placeable in scene files, with their controller ("animator")
// and clip ("clip") files as asset kinds (animation_file.h).

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::animation {

void RegisterAnimationComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::animation
