/*
 * Gives the sample components their behaviour, per frame for Spinner and PressReactor and in a
 * routine for TimedLogger, and registers them with every other component family a scene may name.
 * Registration has to come before a scene that uses them is loaded.
 */
#include "apps/showcase/sample_components.h"

#include <glm/gtc/quaternion.hpp>

#include "demos/interaction/interaction_components.h"
#include "demos/shell/shell_components.h"
#include "demos/tile_matching/tile_matching_components.h"
#include "platform/animation/animation_components.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics2d/physics2d_components.h"
#include "platform/physics3d/physics3d_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "playback/playback_components.h"
#include "runner/runner_components.h"

namespace vornik::showcase {

void Spinner::Update() {
    const float length = glm::length(axis);
    // Written as a negation so that a NaN length also stops here, before the division by it.
    if (!(length > 0)) {
        return;
    }
    // At 90 degrees per second and a frame of 1/60 s this is 1.5 degrees. The new turn is
    // multiplied on the left, so the axis is read in the parent's space, and normalising keeps
    // rounding errors from building up.
    const float radians = glm::radians(degreesPerSecond * engine().time().deltaTime());
    transform().localRotation =
        glm::normalize(glm::angleAxis(radians, axis / length) * transform().localRotation);
}

void TimedLogger::Start() {
    StartRoutine(Run());
}

engine::Routine TimedLogger::Run() {
    while (true) {
        // The interval is read again for every wait, so a change applies from the next one. Zero
        // or less falls back to one second.
        co_await engine::WaitSeconds{interval > 0 ? interval : 1.0f};
        ++count;
        log::Info(message + " " + std::to_string(count), Context());
    }
}

void PressReactor::Update() {
    if (engine().input().primary().pressed) {
        // Counted before the event is raised, so a handler already sees the new number.
        ++presses;
        log::Info("pressed", Context());
        onPressed.Raise();
    }
}

void RegisterShowcaseComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<Spinner>();
    registry.Add<TimedLogger>();
    registry.Add<PressReactor>();
    ui::RegisterUiComponents(registry);
    animation::RegisterAnimationComponents(registry);
    physics3d::RegisterPhysics3dComponents(registry);
    render::RegisterRenderComponents(registry);
    physics2d::RegisterPhysics2dComponents(registry);
    playback::RegisterPlaybackComponents(registry);
    demos::RegisterShellComponents(registry);
    demos::RegisterInteractionComponents(registry);
    tile_matching::RegisterTileMatchingComponents(registry);
    runner::RegisterRunnerComponents(registry);
}

}  // namespace vornik::showcase
