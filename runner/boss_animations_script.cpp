/*
 * Turns the boss's trigger contacts into a vibration and, at score markers, a score change. Both
 * partners are looked up at creation and tested again at each contact, so a scene lacking either
 * still runs.
 */
#include "runner/boss_animations_script.h"

#include "platform/engine/engine.h"
#include "platform/physics3d/collider.h"
#include "runner/finish_score_script.h"
#include "runner/finish_trigger_script.h"

namespace vornik::runner {

void BossAnimationsScript::Awake() {
    FinishScore = engine().FindObjectOfType<FinishScoreScript>();
    Haptics = engine().FindObjectOfType<playback::MobileHapticsVibration>();
}

void BossAnimationsScript::OnTriggerEnter(physics3d::Collider& other) {
    if (playback::MobileHapticsVibration* haptics = Haptics.Get()) {
        // If the found player has no loaded material at this index, the contact is silent.
        haptics->PlayVibration(VALUE_ContactVibration);
    }
    if (!other.object().CompareTag("Score")) {
        return;
    }
    // The tag alone changes no score; the marker component must be there too.
    const FinishTriggerScript* marker = other.object().GetComponent<FinishTriggerScript>();
    FinishScoreScript* score = FinishScore.Get();
    if (marker != nullptr && score != nullptr) {
        score->ChangeScore(marker->Score);
    }
}

void BossAnimationsScript::TurnOffBlast() {
    if (engine::SceneObject* blast = Blast.Get()) {
        blast->SetActive(false);
    }
}

}  // namespace vornik::runner
