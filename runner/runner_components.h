#pragma once

// Registers the runner game's component types for scene files and the inspector.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::runner {

void RegisterRunnerComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::runner
