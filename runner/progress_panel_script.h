#pragma once

// The power bar: it fills as matching hammers are collected, halves at each enemy smash, and
// drains while the boss slides. Amount is the fill reached at the latest matching pickup (the
// scene's value before any): a smash after that pickup does not lower it, and the boss slides
// by it.
//
//     operation        | fill (clamped 0..1)         | bolt                   | Amount
//     -----------------+-----------------------------+------------------------+--------
//     ChangeFill(a)    | fill + a                    | on when fill > 0.99    | := fill
//     KillEnemies()    | fill − 0.5                  | off                    | kept
//     ClearFill()      | 0                           | off                    | kept
//     Deplete(t)       | a0 × (1 − elapsed/t), per frame, over t seconds    | off at the end | kept
//
// Without a ProgressBar (a warning at creation) the operations leave the bar alone; the bolt
// and Amount follow the rules above over a fill of 0.

#include <string>
#include <string_view>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "platform/ui/image.h"

namespace vornik::runner {

class ProgressPanelScript : public scene_data::Described<ProgressPanelScript> {
  public:
    static constexpr std::string_view WARNING_NoProgressBar =
        "ProgressPanelScript has no ProgressBar: the power bar shows nothing";
    static constexpr float VALUE_BoltFill = 0.99f;
    static constexpr float VALUE_SmashCost = 0.5f;

    engine::Ref<ui::Image> ProgressBar;  // a filled image
    engine::Ref<engine::SceneObject> Bolt;
    float Amount = 0.0f;

    // Tints the bar.
    void ChangeColor(ui::Color color);
    void ChangeFill(float amount);
    void KillEnemies();
    // Empties the bar over `time` seconds of game time.
    void Deplete(float time);
    void ClearFill();

    // The bar's fill now; 0 without a bar.
    float Fill() const;

    template <class D>
    static void Describe(D& d) {
        d.Field("ProgressBar", &ProgressPanelScript::ProgressBar)
            .Field("Bolt", &ProgressPanelScript::Bolt)
            .Field("Amount", &ProgressPanelScript::Amount)
            .Operation("ChangeFill", &ProgressPanelScript::ChangeFill)
            .Operation("KillEnemies", &ProgressPanelScript::KillEnemies)
            .Operation("Deplete", &ProgressPanelScript::Deplete)
            .Operation("ClearFill", &ProgressPanelScript::ClearFill);
    }

    std::string TypeName() const override { return "ProgressPanelScript"; }

  protected:
    void Awake() override;

  private:
    void SetFill(float fill);
    void SetBolt(bool shown);
    engine::Routine DepleteCoroutine(float time);
};

}  // namespace vornik::runner
