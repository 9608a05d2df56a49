#pragma once

// Makes the interaction demos' widgets known to scene files and the inspector:
//
//     type                      fields
//     StiffnessSlider           materialIndex, mobileHapticsStiffness
//     ExtendedStiffnessSlider   materialIndex, mobileHapticsStiffness, backSpeed
//     TextureSlider             materialIndex, mobileHapticsTexture
//     TextureArea               mobileHapticsTexture, materialIndex, refreshTime
//     ObjectZone                mobileHapticsTexture, materialIndex, refreshTime, objectToFind
//     ObjectToFind              SimpleButton's fields (interactable, onPointerDown, ...),
//                               OnAnimationPlayed (bindings to operations)
//     VibrationButton           mobileHapticsVibration, materialIndex
//     CarController             maxSpeed, acceleration, deceleration, airRotationSpeed;
//                               operations SetIsAccelerating(bool), SetIsDecelerating(bool)
//     CollisionChecker          OnCollisionEnter, OnCollisionExit, OnTriggerEnter, OnTriggerExit
//     CarHaptics                mobileHapticsStiffness, materialIndex, carMaxSpeed
//     CarSceneHandler           horizontalMultiView, carContent, carView
//
// Each needs the toolkit's pieces on its own object (the slider, the rect transform, the
// animation; the car's rigid body, wheel joints and checkers); they are the scene's to provide.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::demos {

void RegisterInteractionComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::demos
