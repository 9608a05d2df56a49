/*
 * Carries the boss through the end of a run: hits are passed on to the battle screen, punches play
 * reactions, and the knock-out slides the boss and then declares the run won. KillBoss has to
 * store the distance and the power bar before it starts the coroutine, which reads both from the
 * fields. Each object is tested before use, so a missing boss or effect drops only its own step
 * and the run is still won.
 */
#include "runner/finish_script.h"

#include <algorithm>

#include "platform/animation/string_to_hash.h"
#include "platform/engine/engine.h"
#include "runner/finish_battle_ui_script.h"
#include "runner/game_manager_script.h"
#include "runner/progress_panel_script.h"

namespace vornik::runner {
namespace {

const int kDie = animation::StringToHash("die");
const int kHitReaction = animation::StringToHash("hit_reaction");
const int kHitReaction0 = animation::StringToHash("hit_reaction0");
const int kHitReaction1 = animation::StringToHash("hit_reaction1");

// Switching off first gives an effect that is already active a fresh activation, so each punch
// shows it anew.
void Restart(engine::SceneObject* effect) {
    if (effect != nullptr) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void Show(engine::SceneObject* effect) {
    if (effect != nullptr) {
        effect->SetActive(true);
    }
}

}  // namespace

void FinishScript::Awake() {
    FinishBattleUI = engine().FindObjectOfType<FinishBattleUIScript>();
}

void FinishScript::HitBoss() {
    if (FinishBattleUIScript* screen = FinishBattleUI.Get()) {
        screen->HitBoss();
    }
}

void FinishScript::KillBoss(float distance, ProgressPanelScript* progressPanel) {
    ProgressPanel = progressPanel;
    // A fraction of the path: a scene's bar amount outside 0..1 (or not a number) would make
    // the slide leave the path or never end.
    Distance = distance > 0.0f ? std::min(distance, 1.0f) : 0.0f;
    if (animation::Animator* animator = BossAnimator.Get()) {
        animator->SetBool(kDie, true);
    }
    Show(Blast.Get());
    Show(BossEffect.Get());
    StartRoutine(SlideBossCoroutine());
}

engine::Routine FinishScript::SlideBossCoroutine() {
    engine::SceneObject* boss = BossTransform.Get();
    const glm::vec3 start = boss != nullptr ? boss->transform().position() : glm::vec3(0.0f);
    if (ProgressPanelScript* panel = ProgressPanel.Get()) {
        panel->Deplete(TimeToSlide);
    }
    float frac = 0.0f;
    const float t0 = engine().time().time();
    float c = 0.0f;
    while (frac < Distance) {
        const float dt = engine().time().deltaTime();
        c += (VALUE_SlideSlowdown - Distance) * dt;
        const float span = c + TimeToSlide;
        // With D = 0.5, T = 1 and frames of 0.02 s, the first pass gives c = 0.026 and frac = 0.02
        // / 1.026, about 0.0195. A span of zero or less, possible with a TimeToSlide that is not
        // positive, ends the slide at once instead of dividing by it.
        frac = span > 0.0f ? (engine().time().time() + dt - t0) / span : 1.0f;
        // Looked up again on every pass, because the object may be gone after the wait for the
        // next frame.
        boss = BossTransform.Get();
        const engine::SceneObject* end = FinishEnd.Get();
        if (boss != nullptr && end != nullptr) {
            boss->transform().SetPosition(start + (end->transform().position() - start) *
                                                      std::clamp(frac, 0.0f, 1.0f));
        }
        co_await engine::NextFrame{};
    }
    GameManagerScript::ChangeGameStatus(engine(), GameStatus::win);
}

void FinishScript::HitBossAnimation() {
    if (animation::Animator* animator = BossAnimator.Get()) {
        // The first punch sets hit_reaction, which stays set here. Later ones swap the other two
        // flags: from both false, the second punch sets hit_reaction1, the third hit_reaction0,
        // and so on.
        if (!animator->GetBool(kHitReaction)) {
            animator->SetBool(kHitReaction, true);
        } else {
            const bool b = animator->GetBool(kHitReaction1);
            animator->SetBool(kHitReaction1, !b);
            animator->SetBool(kHitReaction0, b);
        }
    }
    Restart(LightningPunch.Get());
}

}  // namespace vornik::runner
