/*
 * Turns contacts and pickups into changes of the hammer, the body's colour, the power bar and the
 * vibration, and fails the run on death. Gate contacts reach ChangeColor through OnTriggerEnter;
 * it sets CurrentColor, which CollectHammer compares with each hammer to choose between growth and
 * loss of particles. Object references are resolved with Get at each use, and a missing one skips
 * its own effect while the rest goes on. Awake has to run before Die, because it gathers the
 * bodies that Die releases.
 */
#include "runner/hammer_controller_script.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/rigidbody.h"
#include "runner/finish_script.h"
#include "runner/game_manager_script.h"
#include "runner/hammer_collectible_script.h"
#include "runner/player_controller_script.h"
#include "runner/progress_panel_script.h"
#include "runner/runner_moments.h"

namespace vornik::runner {
namespace {

// The body's material is the engine's one copy of its file, and a run's colour changes are made
// to it: the colour each body material had when a level first held it, so every later load
// starts the body in that colour rather than in the last run's (or white, in mid-flash) over a
// hammer that is back to its scene colour.
struct BodyColours {
    std::unordered_map<const render::Material*, render::Color> first;
};

}  // namespace

void HammerControllerScript::Awake() {
    // try_emplace inserts only when the material has no entry yet. The first load therefore writes
    // the colour back onto itself, and later loads get the recorded one.
    if (PlayerMaterial) {
        auto& first = engine().Service<BodyColours>().first;
        PlayerMaterial->color =
            first.try_emplace(PlayerMaterial.get(), PlayerMaterial->color).first->second;
    }
    BodyParts.clear();
    for (physics3d::Rigidbody* part : GetComponentsInChildren<physics3d::Rigidbody>()) {
        // Body stays out of the list, so Die neither frees it from kinematic motion nor throws it.
        if (part != Body.Get()) {
            BodyParts.emplace_back(part);
        }
    }
}

void HammerControllerScript::OnTriggerEnter(physics3d::Collider& other) {
    const engine::SceneObject& touched = other.object();
    if (touched.CompareTag("Yellow") || touched.CompareTag("Green") || touched.CompareTag("Red")) {
        RunnerMoments::Raise(engine(), "gate", transform().position().z);
    }
    if (touched.CompareTag("Yellow")) {
        ChangeColor(HammerColor::yellow);
    }
    if (touched.CompareTag("Green")) {
        ChangeColor(HammerColor::green);
    }
    if (touched.CompareTag("Red")) {
        ChangeColor(HammerColor::red);
    }
    if (touched.CompareTag("Finish")) {
        FinishScript* finish = touched.GetComponent<FinishScript>();
        PlayerControllerScript* runner = Player.Get();
        if (finish != nullptr && runner != nullptr) {
            runner->Finish(finish);
        }
    }
}

// CurrentColor and the panel take the new colour at once, without waiting for the flash, so a
// hammer touched in mid-flash is already judged by the new colour.
void HammerControllerScript::ChangeColor(HammerColor color) {
    MaterialRef material;
    engine::SceneObject* effects = nullptr;
    switch (color) {
        case HammerColor::yellow:
            material = HammerYellowMaterial;
            effects = YellowEffects.Get();
            break;
        case HammerColor::green:
            material = HammerGreenMaterial;
            effects = GreenEffects.Get();
            break;
        case HammerColor::red:
            material = HammerRedMaterial;
            effects = RedEffects.Get();
            break;
        // Reached when ChangeColorTo casts a number outside 0 to 2: it vibrates, but colour,
        // effects and panel stay as they were.
        default:
            Play(VALUE_ColorVibration);
            return;
    }
    SetRendererMaterial(HammerRenderer.Get(), material);
    StartRoutine(ChangePlayerColorCoroutine(material));
    // All three go off before the chosen one goes on, so at most one colour's effects remain, also
    // when the colour is unchanged.
    for (const auto* colourEffects : {&GreenEffects, &YellowEffects, &RedEffects}) {
        if (engine::SceneObject* shown = colourEffects->Get()) {
            shown->SetActive(false);
        }
    }
    if (effects != nullptr) {
        effects->SetActive(true);
    }
    if (ProgressPanelScript* panel = ProgressPanel.Get()) {
        panel->ChangeColor(MaterialColor(material));
    }
    CurrentColor = color;
    Play(VALUE_ColorVibration);
}

// The material is taken by value: the coroutine keeps its own copy across the wait, after
// ChangeColor's local is gone.
engine::Routine HammerControllerScript::ChangePlayerColorCoroutine(MaterialRef material) {
    SetMaterialColor(PlayerMaterial, MaterialColor(WhiteMaterial));
    SetRendererMaterial(HammerRenderer.Get(), WhiteMaterial);
    co_await engine::WaitSeconds{VALUE_FlashSeconds};
    SetRendererMaterial(HammerRenderer.Get(), material);
    SetMaterialColor(PlayerMaterial, MaterialColor(material));
}

void HammerControllerScript::CollectHammer(HammerCollectibleScript* hammer) {
    if (hammer == nullptr) {
        return;
    }
    // A mismatch costs only the particles; size and bar fill are kept, and there is no vibration
    // or "pickup" moment.
    if (hammer->Color != CurrentColor) {
        if (engine::SceneObject* particles = Particles.Get()) {
            particles->SetActive(false);
        }
        return;
    }
    if (engine::SceneObject* grown = HammerTransform.Get()) {
        // Growth adds up rather than multiplies: from scale 1.0, ten matching hammers give 1.10 on
        // each axis.
        grown->transform().localScale += glm::vec3(VALUE_GrowthPerHammer);
    }
    if (ProgressPanelScript* panel = ProgressPanel.Get()) {
        panel->ChangeFill(VALUE_FillPerHammer);
    }
    if (engine::SceneObject* particles = Particles.Get()) {
        particles->SetActive(true);
    }
    RunnerMoments::Raise(engine(), "pickup", transform().position().z);
    Play(VALUE_PickupVibration);
}

void HammerControllerScript::CollectCrystal() {
    if (engine::SceneObject* effects = CrystalEffects.Get()) {
        // Switching off first lets effects still active from the previous crystal start over.
        effects->SetActive(false);
        effects->SetActive(true);
    }
    RunnerMoments::Raise(engine(), "pickup", transform().position().z);
    Play(VALUE_PickupVibration);
}

void HammerControllerScript::DefaultHammer() {
    if (engine::SceneObject* grown = HammerTransform.Get()) {
        // Sets an absolute scale of 1 whatever the growth so far; colour, particles and bar fill
        // are left alone.
        grown->transform().localScale = glm::vec3(1.0f);
    }
}

void HammerControllerScript::Die() {
    if (PlayerControllerScript* runner = Player.Get()) {
        runner->Die();
    }
    if (physics3d::BoxCollider* collider = GetComponent<physics3d::BoxCollider>()) {
        collider->SetEnabled(false);
    }
    const engine::SceneObject* centre = ExplosionCenter.Get();
    const glm::vec3 at =
        centre != nullptr ? centre->transform().position() : transform().position();
    for (const engine::Ref<physics3d::Rigidbody>& ref : BodyParts) {
        if (physics3d::Rigidbody* part = ref.Get()) {
            // Must come before the explosion, since a kinematic body does not respond to forces.
            part->isKinematic = false;
            part->useGravity = true;
            part->AddExplosionForce(VALUE_DeathExplosionForce, at, VALUE_DeathExplosionRadius);
        }
    }
    // Comes last, so the event's subscribers run with the collider already off and the ragdoll
    // released.
    GameManagerScript::ChangeGameStatus(engine(), GameStatus::fail);
}

void HammerControllerScript::Play(std::int32_t index) {
    if (playback::MobileHapticsVibration* haptics = Haptics.Get()) {
        haptics->PlayVibration(index);
    }
}

}  // namespace vornik::runner
