#pragma once

// The finish area (tag "Finish"): the boss, the camera poses of the battle and of the final blow,
// and the boss's slide after the knock-out.
//
// The slide, resumed once per frame from KillBoss on (S the boss's position at the start, dt the
// frame's duration, T TimeToSlide, D Distance, the power bar's fill at the last matching pickup):
//
//     c    += (1.8 - D) * dt
//     frac  = (time + dt - t0) / (c + T)
//     boss  = S + (FinishEnd - S) * clamp(frac, 0, 1)      until frac >= D; then the run is won
//
// The growing c slows the slide, and frac tends to 1 / (1.8 - D) > D, so the slide always ends:
// about 5 s for a full bar with T = 1, about 1.43 s for half a bar. With an empty bar the run is
// won at once, inside KillBoss, and the boss does not move.

#include <string>

#include "platform/animation/animator.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"

namespace vornik::runner {

class FinishBattleUIScript;
class ProgressPanelScript;

class FinishScript : public scene_data::Described<FinishScript> {
  public:
    static constexpr float VALUE_SlideSlowdown = 1.8f;

    engine::Ref<engine::SceneObject> BossTransform;
    engine::Ref<animation::Animator> BossAnimator;  // "die", "hit_reaction", "hit_reaction0/1"
    engine::Ref<engine::SceneObject> FinishEnd;     // where a full slide ends
    engine::Ref<engine::SceneObject> BossEffect;
    engine::Ref<engine::SceneObject> Blast;
    engine::Ref<engine::SceneObject> CameraPosition;        // the battle view
    float Distance = 0.0f;                                  // fraction of the slide path, 0..1
    float TimeToSlide = 1.0f;                               // seconds
    engine::Ref<ProgressPanelScript> ProgressPanel;         // emptied during the slide
    float BossHealth = 1.0f;                                // not used
    float PlayerHealth = 1.0f;                              // not used
    engine::Ref<FinishBattleUIScript> FinishBattleUI;       // found at creation
    engine::Ref<engine::SceneObject> SecondCameraPosition;  // the final blow's view
    engine::Ref<engine::SceneObject> LightningPunch;

    void HitBoss();
    // Knocks the boss out and starts the slide by `distance` of the path.
    void KillBoss(float distance, ProgressPanelScript* progressPanel);
    // The boss's reaction when a punch lands (called from the runner's punch clips).
    void HitBossAnimation();

    template <class D>
    static void Describe(D& d) {
        d.Field("BossTransform", &FinishScript::BossTransform)
            .Field("BossAnimator", &FinishScript::BossAnimator)
            .Field("FinishEnd", &FinishScript::FinishEnd)
            .Field("BossEffect", &FinishScript::BossEffect)
            .Field("Blast", &FinishScript::Blast)
            .Field("CameraPosition", &FinishScript::CameraPosition)
            .Field("TimeToSlide", &FinishScript::TimeToSlide, 0.1, 2)
            .Field("BossHealth", &FinishScript::BossHealth)
            .Field("PlayerHealth", &FinishScript::PlayerHealth)
            .Field("SecondCameraPosition", &FinishScript::SecondCameraPosition)
            .Field("LightningPunch", &FinishScript::LightningPunch)
            .Operation("HitBoss", &FinishScript::HitBoss)
            .Operation("HitBossAnimation", &FinishScript::HitBossAnimation);
    }

    std::string TypeName() const override { return "FinishScript"; }

  protected:
    void Awake() override;

  private:
    engine::Routine SlideBossCoroutine();
};

}  // namespace vornik::runner
