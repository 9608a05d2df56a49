/*
 * Adds the interaction widgets to the component registry, one entry for each concrete type, in a
 * single call. A new widget needs its include above and its own Add line here.
 */
#include "demos/interaction/interaction_components.h"

#include "demos/interaction/car_controller.h"
#include "demos/interaction/car_haptics.h"
#include "demos/interaction/car_scene_handler.h"
#include "demos/interaction/collision_checker.h"
#include "demos/interaction/extended_stiffness_slider.h"
#include "demos/interaction/object_to_find.h"
#include "demos/interaction/object_zone.h"
#include "demos/interaction/stiffness_slider.h"
#include "demos/interaction/texture_area.h"
#include "demos/interaction/texture_slider.h"
#include "demos/interaction/vibration_button.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::demos {

void RegisterInteractionComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<StiffnessSlider>();
    // A derived slider needs its own entry beside its base, because Describe is a static template
    // that belongs to each type; this one calls the base's Describe before adding backSpeed.
    registry.Add<ExtendedStiffnessSlider>();
    registry.Add<TextureSlider>();
    registry.Add<TextureArea>();
    registry.Add<ObjectZone>();
    registry.Add<ObjectToFind>();
    registry.Add<VibrationButton>();
    registry.Add<CarController>();
    registry.Add<CollisionChecker>();
    registry.Add<CarHaptics>();
    registry.Add<CarSceneHandler>();
}

}  // namespace vornik::demos
