/*
 * Turns moments of the run into animator bools, and passes clip events on to the runner's
 * controller and the boss. Parameter access here goes through Set and Get, which accept a missing
 * animator. Attack swaps run for hit; RunAgain swaps them back and sets the controller's running
 * flag, until Finish raises the flag that shuts RunAgain out.
 */
#include "runner/player_animations_script.h"

#include "platform/animation/string_to_hash.h"
#include "platform/engine/engine.h"
#include "runner/finish_script.h"
#include "runner/player_controller_script.h"

namespace vornik::runner {
namespace {

const int kRun = animation::StringToHash("run");
const int kHit = animation::StringToHash("hit");
const int kFinish = animation::StringToHash("finish");
const int kPunch = animation::StringToHash("punch");
const int kPunch0 = animation::StringToHash("punch0");
const int kPunch1 = animation::StringToHash("punch1");

}  // namespace

void PlayerAnimationsScript::Set(int hash, bool value) {
    if (animation::Animator* animator = PlayerAnimator.Get()) {
        animator->SetBool(hash, value);
    }
}

bool PlayerAnimationsScript::Get(int hash) const {
    const animation::Animator* animator = PlayerAnimator.Get();
    return animator != nullptr && animator->GetBool(hash);
}

void PlayerAnimationsScript::Run() {
    Set(kRun, true);
    Set(kHit, false);
}

void PlayerAnimationsScript::RunAgain() {
    // A swing that ends after Finish would otherwise set run again and send the controller
    // forward.
    if (finish) {
        return;
    }
    Set(kRun, true);
    Set(kHit, false);
    if (PlayerControllerScript* runner = PlayerController.Get()) {
        runner->running = true;
    }
}

void PlayerAnimationsScript::Attack() {
    Set(kRun, false);
    Set(kHit, true);
}

void PlayerAnimationsScript::HitBoss() {
    if (!FinishObject) {
        FinishObject = engine().FindObjectOfType<FinishScript>();
    }
    if (FinishScript* boss = FinishObject.Get()) {
        boss->HitBossAnimation();
    }
}

void PlayerAnimationsScript::Finish() {
    finish = true;
    Set(kFinish, true);
}

void PlayerAnimationsScript::FinishPunch() {
    if (!Get(kPunch)) {
        Set(kPunch, true);
        return;
    }
    // Read before either write, so the pair stays opposite: an old punch1 of false gives punch1
    // true and punch0 false. Without an animator Get returns false, and this point is not reached.
    const bool b = Get(kPunch1);
    Set(kPunch1, !b);
    Set(kPunch0, b);
}

}  // namespace vornik::runner
