/*
 * Puts a whole number on a text label and makes its holder visible. The two references are tested
 * separately, so an unset one skips its own step and the other still happens.
 */
#pragma once

// The score the boss's slide reached, shown once the first marker is passed.

#include <cstdint>
#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "platform/ui/text.h"

namespace vornik::runner {

class FinishScoreScript : public scene_data::Described<FinishScoreScript> {
  public:
    engine::Ref<ui::Text> Score;
    engine::Ref<engine::SceneObject> ScoreObject;  // holds the score display

    // Nothing here hides the display again: the first call reveals it, and later calls replace the
    // number.
    void ChangeScore(std::int32_t score) {
        if (engine::SceneObject* shown = ScoreObject.Get()) {
            shown->SetActive(true);
        }
        if (ui::Text* label = Score.Get()) {
            label->SetText(std::to_string(score));
        }
    }

    template <class D>
    static void Describe(D& d) {
        d.Field("Score", &FinishScoreScript::Score)
            .Field("ScoreObject", &FinishScoreScript::ScoreObject)
            .Operation("ChangeScore", &FinishScoreScript::ChangeScore);
    }

    std::string TypeName() const override { return "FinishScoreScript"; }
};

}  // namespace vornik::runner
