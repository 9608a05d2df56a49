/*
 * Finds the crystals panel at creation, then turns trigger contacts into calls on the hammer
 * controller, the player controller or that panel. It keeps nothing but these references: the
 * outcome of a contact is stored by the scripts it calls. An empty reference skips its own call
 * only, so a touched hammer is still hidden and a touched crystal still destroyed.
 */
#include "runner/player_trigger_script.h"

#include "platform/engine/engine.h"
#include "platform/physics3d/collider.h"
#include "runner/crystals_panel_script.h"
#include "runner/enemies_object_script.h"
#include "runner/hammer_collectible_script.h"
#include "runner/hammer_controller_script.h"
#include "runner/player_controller_script.h"

namespace vornik::runner {

void PlayerTriggerScript::Awake() {
    Crystals = engine().FindObjectOfType<CrystalsPanelScript>();
}

void PlayerTriggerScript::OnTriggerEnter(physics3d::Collider& other) {
    engine::SceneObject& touched = other.object();
    if (touched.CompareTag("Hammer")) {
        HammerCollectibleScript* hammer = touched.GetComponent<HammerCollectibleScript>();
        if (hammer == nullptr) {
            return;
        }
        if (HammerControllerScript* controller = HammerController.Get()) {
            controller->CollectHammer(hammer);
        }
        hammer->TurnOffRenderer();
    }
    if (touched.CompareTag("Enemy")) {
        EnemiesObjectScript* enemies = touched.GetComponent<EnemiesObjectScript>();
        if (enemies == nullptr) {
            return;
        }
        // The group is left in place here; it breaks later, in the routine that Stop starts.
        if (PlayerControllerScript* runner = PlayerController.Get()) {
            runner->Stop(enemies);
        }
    }
    if (touched.CompareTag("Crystal")) {
        if (CrystalsPanelScript* panel = Crystals.Get()) {
            panel->AddCrystal();
        }
        if (HammerControllerScript* controller = HammerController.Get()) {
            controller->CollectCrystal();
        }
        engine().Destroy(&touched);
    }
    if (touched.CompareTag("Die")) {
        // Death goes through the hammer controller, not straight to PlayerController.
        if (HammerControllerScript* controller = HammerController.Get()) {
            controller->Die();
        }
    }
}

}  // namespace vornik::runner
