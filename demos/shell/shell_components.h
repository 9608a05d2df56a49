#pragma once

// Makes the shell's components placeable in scene files: HorizontalMultiView, SafeArea,
// SimpleButton, MaterialNameDisplayer, AnimatorBoolHandler.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::demos {

void RegisterShellComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::demos
