/*
 * Runs the final fight: the player's bar drains with time while hits cut the boss's bar. A drain
 * that runs to its end calls the hammer's Die; a boss bar below its threshold stops the drain and
 * calls the runner's FinalPunch. That win also sets finished, which keeps ShowScreen from starting
 * another fight.
 */
#include "runner/finish_battle_ui_script.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "runner/hammer_controller_script.h"
#include "runner/player_controller_script.h"

namespace vornik::runner {

void FinishBattleUIScript::Awake() {
    PlayerController = engine().FindObjectOfType<PlayerControllerScript>();
}

void FinishBattleUIScript::ShowScreen() {
    if (finished) {
        return;
    }
    if (engine::SceneObject* screen = Screen.Get()) {
        screen->SetActive(true);
    }
    HitPlayer();
}

void FinishBattleUIScript::HitPlayer() {
    // Leaves one drain running at a time; a repeated call starts the timing afresh.
    StopAllRoutines();
    StartRoutine(PlayerHealthDepleteCoroutine());
}

engine::Routine FinishBattleUIScript::PlayerHealthDepleteCoroutine() {
    const float t0 = engine().time().time();
    const float end = t0 + PlayerHealthDepleteTime;
    float current = t0;
    while (current < end) {
        // Looks one frame ahead: with a 2 s drain, 0.5 s elapsed and a 0.1 s frame, used is 0.3
        // and the fill 0.7.
        current = engine().time().time() + engine().time().deltaTime();
        if (ui::Image* bar = PlayerHealth.Get()) {
            // A time of 0 from the scene empties the bar at once instead of dividing by it.
            const float used =
                PlayerHealthDepleteTime > 0.0f ? (current - t0) / PlayerHealthDepleteTime : 1.0f;
            bar->SetFillAmount(std::clamp(1.0f - used, 0.0f, 1.0f));
        }
        co_await engine::NextFrame{};
    }
    if (HammerControllerScript* hammer = engine().FindObjectOfType<HammerControllerScript>()) {
        hammer->Die();
    }
}

void FinishBattleUIScript::HitBoss() {
    ui::Image* bar = BossHealth.Get();
    if (bar == nullptr) {
        return;
    }
    bar->SetFillAmount(bar->fillAmount() - (hit_boss_coef + VALUE_BaseHit));
    // Added after the cut, so the growth counts from the next hit on.
    hit_boss_coef += VALUE_HitGrowth;
    if (bar->fillAmount() < VALUE_BossDefeated) {
        finished = true;
        if (engine::SceneObject* screen = Screen.Get()) {
            screen->SetActive(false);
        }
        // Without this the drain could still reach the hammer's Die after a win.
        StopAllRoutines();
        if (PlayerControllerScript* runner = PlayerController.Get()) {
            runner->FinalPunch();
        }
    }
}

}  // namespace vornik::runner
