#pragma once

// Drives the runner's animator through its bool parameters ("run", "hit", "finish", "punch",
// "punch0", "punch1") and takes the events of the runner's clips: RunAgain at the end of the
// hammer swing, HitBoss when a punch lands (the boss reacts then).
//
// Punches alternate: the first sets "punch"; each later one swaps the pair, punch1 := !punch1 and
// punch0 := the old punch1, so (punch0, punch1) runs (false, true), (true, false), (false, true)...
//
// Lives on the runner's animated body (the object with the animator). Parameters are hashed once,
// so a steady frame sets them without touching strings.

#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
// Each holds a described reference to the other; both are complete by the end of every unit.
#include "runner/player_controller_script.h"

namespace vornik::runner {

class FinishScript;
class PlayerControllerScript;

class PlayerAnimationsScript : public scene_data::Described<PlayerAnimationsScript> {
  public:
    engine::Ref<animation::Animator> PlayerAnimator;
    engine::Ref<PlayerControllerScript> PlayerController;
    bool finish = false;                     // the final animation has started
    engine::Ref<FinishScript> FinishObject;  // found on first need

    void Run();
    // Back to running after the hammer swing, unless the final blow has begun.
    void RunAgain();
    void Attack();
    // The boss reacts to the punch that has just landed.
    void HitBoss();
    void Finish();
    void FinishPunch();

    template <class D>
    static void Describe(D& d) {
        d.Field("PlayerAnimator", &PlayerAnimationsScript::PlayerAnimator)
            .Field("PlayerController", &PlayerAnimationsScript::PlayerController)
            .Operation("Run", &PlayerAnimationsScript::Run)
            .Operation("RunAgain", &PlayerAnimationsScript::RunAgain)
            .Operation("HitBoss", &PlayerAnimationsScript::HitBoss);
    }

    std::string TypeName() const override { return "PlayerAnimationsScript"; }

  private:
    void Set(int hash, bool value);
    bool Get(int hash) const;
};

}  // namespace vornik::runner
