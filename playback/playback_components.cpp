/*
 * Adds the three concrete players to the registry by type alone; a further player class needs its
 * own line here to be included.
 */
#include "playback/playback_components.h"

#include "platform/scene_data/component_registry.h"
#include "playback/mobile_haptics_stiffness.h"
#include "playback/mobile_haptics_texture.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::playback {

void RegisterPlaybackComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<MobileHapticsVibration>();
    registry.Add<MobileHapticsTexture>();
    registry.Add<MobileHapticsStiffness>();
}

}  // namespace vornik::playback
