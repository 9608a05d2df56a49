#include "runner/runner_components.h"

#include "platform/scene_data/component_registry.h"
#include "runner/bolt_animation_script.h"
#include "runner/game_manager_script.h"
#include "runner/level_manager_script.h"
#include "runner/main_camera_script.h"
#include "runner/main_canvas_script.h"
#include "runner/moving_object_script.h"
#include "runner/moving_objects_script.h"
#include "runner/progress_panel_script.h"
#include "runner/road_element_script.h"

namespace vornik::runner {

void RegisterRunnerComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<GameManagerScript>();
    registry.Add<LevelManagerScript>();
    registry.Add<RoadElementScript>();
    registry.Add<MovingObjectsScript>();
    registry.Add<MovingObjectScript>();
    registry.Add<ProgressPanelScript>();
    registry.Add<MainCanvasScript>();
    registry.Add<MainCameraScript>();
    registry.Add<BoltAnimationScript>();
}

}  // namespace vornik::runner
