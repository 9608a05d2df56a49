#pragma once

// A short note shown for a while: Show() makes the note object active and hides it again
// `seconds` of game time later (a later Show starts the wait again). The note starts as the scene
// gives it. The component must sit on an object that stays active while the note shows (the
// page): it keeps the time in its own frame step, so showing a note allocates nothing.

#include <optional>
#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"

namespace vornik::demos {

class TimedNote : public scene_data::Described<TimedNote> {
  public:
    engine::Ref<engine::SceneObject> note;
    float seconds = 2;  // game time

    void Show();

    std::string TypeName() const override { return "TimedNote"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("note", &TimedNote::note)
            .Field("seconds", &TimedNote::seconds, 0, 30)
            .Operation("Show", &TimedNote::Show);
    }

  protected:
    void Update() override;

  private:
    std::optional<float> _hideAt;  // game time
};

}  // namespace vornik::demos
