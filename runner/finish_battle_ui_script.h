#pragma once

// The boss-battle screen: the boss's health bar, which each hit lowers by more than the last, and
// the player's bar, which runs out over PlayerHealthDepleteTime seconds and then kills the runner.
//
//     hit k (from 1) | removes             | from a full bar
//     ---------------+---------------------+------------------------------------------
//     k              | 0.009 + 0.01 (k - 1) | 13 hits leave 0.103; the 14th ends the battle
//
// The battle ends when the boss's fill is below VALUE_BossDefeated: the screen closes, the
// countdown stops where it is and the runner gives the final punch. finished is never cleared, so
// a later ShowScreen does nothing.

#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "platform/ui/image.h"

namespace vornik::runner {

class PlayerControllerScript;

class FinishBattleUIScript : public scene_data::Described<FinishBattleUIScript> {
  public:
    static constexpr float VALUE_BaseHit = 0.009f;
    static constexpr float VALUE_HitGrowth = 0.01f;
    static constexpr float VALUE_BossDefeated = 0.02f;

    engine::Ref<ui::Image> BossHealth;    // filled image: the boss's health
    engine::Ref<ui::Image> PlayerHealth;  // filled image: the player's countdown
    engine::Ref<engine::SceneObject> Screen;
    engine::Ref<PlayerControllerScript> PlayerController;  // found at creation
    float PlayerHealthDepleteTime = 5.0f;                  // seconds
    float hit_boss_coef = 0.0f;                            // extra damage, grows every hit
    bool finished = false;

    void ShowScreen();
    // Starts the player's countdown again.
    void HitPlayer();
    void HitBoss();

    template <class D>
    static void Describe(D& d) {
        d.Field("BossHealth", &FinishBattleUIScript::BossHealth)
            .Field("PlayerHealth", &FinishBattleUIScript::PlayerHealth)
            .Field("Screen", &FinishBattleUIScript::Screen)
            .Field("PlayerHealthDepleteTime", &FinishBattleUIScript::PlayerHealthDepleteTime, 0.1,
                   12)
            .Operation("ShowScreen", &FinishBattleUIScript::ShowScreen)
            .Operation("HitPlayer", &FinishBattleUIScript::HitPlayer)
            .Operation("HitBoss", &FinishBattleUIScript::HitBoss);
    }

    std::string TypeName() const override { return "FinishBattleUIScript"; }

  protected:
    void Awake() override;

  private:
    engine::Routine PlayerHealthDepleteCoroutine();
};

}  // namespace vornik::runner
