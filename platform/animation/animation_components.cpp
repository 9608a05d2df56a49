/*
 * Registers the loaders for the two animation asset kinds and then the two component types with
 * the registry it is given; it keeps no state of its own.
 */
#include "platform/animation/animation_components.h"

#include "platform/animation/animation.h"
#include "platform/animation/animation_file.h"
#include "platform/animation/animator.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::animation {

void RegisterAnimationComponents(scene_data::ComponentRegistry& registry) {
    registry.AddAssetKind<AnimatorController>("animator", &LoadAnimatorController);
    registry.AddAssetKind<AnimationClip>("clip", &LoadAnimationClip);
    registry.Add<Animator>();
    registry.Add<Animation>();
}

}  // namespace vornik::animation
