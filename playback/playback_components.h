#pragma once

// Makes the players known to scene files and the inspector:
//
//     type                     fields                            operations
//     MobileHapticsVibration   materials                         CancelHaptic, PlayVibration(int)
//     MobileHapticsTexture     materials                         CancelHaptic
//     MobileHapticsStiffness   materials, renderThroughVibrator  CancelHaptic
//
// materials is a list of haptic material assets ({"asset": "haptics/wood.json"}, null for an
// absent entry). A subclass of a player without a Describe of its own is described as its base.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::playback {

void RegisterPlaybackComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::playback
