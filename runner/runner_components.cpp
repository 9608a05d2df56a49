/*
 * Fills a component registry with the runner's thirty component types, through one Add call for
 * each. A type goes in as a template argument, not as an object, which is why every component's
 * full header is included here. What describes a component stays in its own class:
 * PlayerTriggerScript, for example, has a static Describe that lists its fields under string names
 * and a TypeName that returns the name of the type. The function keeps no state of its own and
 * leaves everything in the registry it is given.
 */
#include "runner/runner_components.h"

#include "platform/scene_data/component_registry.h"
#include "runner/analytics_manager_script.h"
#include "runner/blade_lanes_script.h"
#include "runner/bolt_animation_script.h"
#include "runner/boss_animations_script.h"
#include "runner/boss_script.h"
#include "runner/crystal_colelctible_script.h"
#include "runner/crystals_panel_script.h"
#include "runner/enemies_object_script.h"
#include "runner/enemy_script.h"
#include "runner/finish_battle_ui_script.h"
#include "runner/finish_score_script.h"
#include "runner/finish_script.h"
#include "runner/finish_trigger_script.h"
#include "runner/game_manager_script.h"
#include "runner/hammer_collectible_script.h"
#include "runner/hammer_controller_script.h"
#include "runner/hammer_renderers_script.h"
#include "runner/hammers_object.h"
#include "runner/hammers_row_script.h"
#include "runner/level_manager_script.h"
#include "runner/main_camera_script.h"
#include "runner/main_canvas_script.h"
#include "runner/moving_object_script.h"
#include "runner/moving_objects_script.h"
#include "runner/player_animations_script.h"
#include "runner/player_collider_script.h"
#include "runner/player_controller_script.h"
#include "runner/player_trigger_script.h"
#include "runner/progress_panel_script.h"
#include "runner/road_element_script.h"

namespace vornik::runner {

// The list is written by hand and compared with nothing, so a new component needs both its include
// above and its Add line here, and this function does not notice one left out. The registry
// belongs to the caller.
void RegisterRunnerComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<GameManagerScript>();
    registry.Add<AnalyticsManagerScript>();
    registry.Add<LevelManagerScript>();
    registry.Add<RoadElementScript>();
    registry.Add<BladeLanesScript>();
    registry.Add<MovingObjectsScript>();
    registry.Add<MovingObjectScript>();
    registry.Add<ProgressPanelScript>();
    registry.Add<MainCanvasScript>();
    registry.Add<MainCameraScript>();
    registry.Add<BoltAnimationScript>();
    registry.Add<PlayerControllerScript>();
    registry.Add<PlayerAnimationsScript>();
    registry.Add<PlayerColliderScript>();
    registry.Add<HammerControllerScript>();
    registry.Add<PlayerTriggerScript>();
    registry.Add<HammerCollectibleScript>();
    registry.Add<HammerRenderersScript>();
    registry.Add<HammersObject>();
    registry.Add<HammersRowScript>();
    registry.Add<CrystalsPanelScript>();
    registry.Add<CrystalColelctibleScript>();
    registry.Add<EnemiesObjectScript>();
    registry.Add<EnemyScript>();
    registry.Add<FinishScript>();
    registry.Add<FinishBattleUIScript>();
    registry.Add<BossAnimationsScript>();
    registry.Add<FinishScoreScript>();
    registry.Add<FinishTriggerScript>();
    registry.Add<BossScript>();
}

}  // namespace vornik::runner
