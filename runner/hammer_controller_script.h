#pragma once

// The runner's hammer: its colour (changed at gates, with a short white flash of the hammer and
// the body), its size (a little larger per matching hammer, back to normal after a smash), the
// pickups that reach it through PlayerTriggerScript, and the runner's death, which throws the
// body apart as a ragdoll and fails the run. Sits on the runner's object beside
// PlayerControllerScript; the contacts of that object's own collider are gates ("Yellow",
// "Green", "Red") and the finish ("Finish").
//
//     event                         | vibration index
//     ------------------------------+----------------
//     matching hammer, crystal      | 0
//     colour change (any value)     | 1
//     death (the runner's own)      | 2
//
// A colour change starts a flash: at once the hammer and PlayerMaterial are white, 0.17 s later
// the colour's. Two changes inside 0.17 s run two flashes, ending in the order they began, so the
// later colour stays.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/scene_data/described.h"
#include "playback/mobile_haptics_vibration.h"
#include "runner/hammer_color.h"
#include "runner/player_controller_script.h"
#include "runner/progress_panel_script.h"
#include "runner/render_material.h"

namespace vornik::runner {

class HammerCollectibleScript;

class HammerControllerScript : public scene_data::Described<HammerControllerScript> {
  public:
    static constexpr float VALUE_FlashSeconds = 0.17f;
    static constexpr float VALUE_GrowthPerHammer = 0.01f;  // added to each axis of the scale
    static constexpr float VALUE_FillPerHammer = 0.067f;   // of the power bar
    static constexpr float VALUE_DeathExplosionForce = 1000.0f;
    static constexpr float VALUE_DeathExplosionRadius = 200.0f;
    static constexpr std::int32_t VALUE_PickupVibration = 0;
    static constexpr std::int32_t VALUE_ColorVibration = 1;

    engine::Ref<PlayerControllerScript> Player;
    MaterialRef DefaultMaterial;  // not used
    engine::Ref<render::MeshRenderer> HammerRenderer;
    engine::Ref<ProgressPanelScript> ProgressPanel;
    engine::Ref<engine::SceneObject> Particles;
    engine::Ref<engine::SceneObject> HammerTransform;  // scaled as the hammer grows
    float TimeInterval = 1.0f;                         // not used
    MaterialRef HammerRedMaterial;
    MaterialRef HammerYellowMaterial;
    MaterialRef HammerGreenMaterial;
    MaterialRef PlayerMaterial;  // shared by the body's renderers; its colour is changed
    MaterialRef WhiteMaterial;
    HammerColor CurrentColor = HammerColor::yellow;
    engine::Ref<engine::SceneObject> RedEffects;
    engine::Ref<engine::SceneObject> GreenEffects;
    engine::Ref<engine::SceneObject> YellowEffects;
    engine::Ref<playback::MobileHapticsVibration> Haptics;
    engine::Ref<engine::SceneObject> CrystalEffects;
    std::vector<engine::Ref<physics3d::Rigidbody>> BodyParts;  // the ragdoll, found at creation
    engine::Ref<physics3d::Rigidbody> Body;                    // left out of the ragdoll
    engine::Ref<engine::SceneObject> ExplosionCenter;

    void ChangeColor(HammerColor color);
    void CollectHammer(HammerCollectibleScript* hammer);
    void CollectCrystal();
    void DefaultHammer();
    void Die();

    void OnTriggerEnter(physics3d::Collider& other) override;

    template <class D>
    static void Describe(D& d) {
        d.Field("Player", &HammerControllerScript::Player)
            .Field("DefaultMaterial", &HammerControllerScript::DefaultMaterial)
            .Field("HammerRenderer", &HammerControllerScript::HammerRenderer)
            .Field("ProgressPanel", &HammerControllerScript::ProgressPanel)
            .Field("Particles", &HammerControllerScript::Particles)
            .Field("HammerTransform", &HammerControllerScript::HammerTransform)
            .Field("TimeInterval", &HammerControllerScript::TimeInterval, 0.1, 5)
            .Field("HammerRedMaterial", &HammerControllerScript::HammerRedMaterial)
            .Field("HammerYellowMaterial", &HammerControllerScript::HammerYellowMaterial)
            .Field("HammerGreenMaterial", &HammerControllerScript::HammerGreenMaterial)
            .Field("PlayerMaterial", &HammerControllerScript::PlayerMaterial)
            .Field("WhiteMaterial", &HammerControllerScript::WhiteMaterial)
            .Field("RedEffects", &HammerControllerScript::RedEffects)
            .Field("GreenEffects", &HammerControllerScript::GreenEffects)
            .Field("YellowEffects", &HammerControllerScript::YellowEffects)
            .Field("Haptics", &HammerControllerScript::Haptics)
            .Field("CrystalEffects", &HammerControllerScript::CrystalEffects)
            .Field("Body", &HammerControllerScript::Body)
            .Field("ExplosionCenter", &HammerControllerScript::ExplosionCenter)
            .Operation("ChangeColor", &HammerControllerScript::ChangeColorTo)
            .Operation("CollectCrystal", &HammerControllerScript::CollectCrystal)
            .Operation("DefaultHammer", &HammerControllerScript::DefaultHammer)
            .Operation("Die", &HammerControllerScript::Die);
    }

    std::string TypeName() const override { return "HammerControllerScript"; }

  protected:
    void Awake() override;

  private:
    // ChangeColor for scene bindings, which pass the colour as its number.
    void ChangeColorTo(std::int32_t color) { ChangeColor(static_cast<HammerColor>(color)); }
    void Play(std::int32_t index);
    engine::Routine ChangePlayerColorCoroutine(MaterialRef material);
};

}  // namespace vornik::runner
