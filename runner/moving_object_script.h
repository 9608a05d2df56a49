#pragma once

// Scenery that travels backwards along its own facing at a constant speed once the run starts:
// an object facing the runner comes towards it.
//
//     state  | entered by                                | each frame
//     -------+-------------------------------------------+-------------------------------------
//     still  | creation; StopMoving                      | nothing
//     moving | the playing notification; StartMoving     | position -= forward × Speed × dt
//
// A fail or win notification does not stop it. An object made after the playing notification
// went out stays still until StartMoving.

#include <string>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "runner/game_status.h"

namespace vornik::runner {

class MovingObjectsScript;

class MovingObjectScript : public scene_data::Described<MovingObjectScript> {
  public:
    float Speed = 1.0f;  // world units per second
    // The scene's track layout, looked up at creation; kept, not used.
    engine::Ref<MovingObjectsScript> MovingObjectsManager;
    bool Moving = false;

    void StartMoving() { Moving = true; }
    void StopMoving() { Moving = false; }

    template <class D>
    static void Describe(D& d) {
        d.Field("Speed", &MovingObjectScript::Speed, 0.1, 20)
            .Operation("StartMoving", &MovingObjectScript::StartMoving)
            .Operation("StopMoving", &MovingObjectScript::StopMoving);
    }

    std::string TypeName() const override { return "MovingObjectScript"; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ChangeStatus(GameStatus status);
};

}  // namespace vornik::runner
