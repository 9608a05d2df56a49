#pragma once

// The sample scene's own small components: they show the engine at work (an Update, a routine, a
// reaction to a press, a scene event bound to a player) and are described for scene files.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/routine.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/scene_event.h"

namespace vornik::showcase {

// Turns its object at a steady rate.
class Spinner : public scene_data::Described<Spinner> {
  public:
    float degreesPerSecond = 90;
    glm::vec3 axis{0, 1, 0};

    void Reverse() { degreesPerSecond = -degreesPerSecond; }

    template <class D>
    static void Describe(D& d) {
        d.Field("degreesPerSecond", &Spinner::degreesPerSecond, -720, 720)
            .Field("axis", &Spinner::axis)
            .Operation("Reverse", &Spinner::Reverse);
    }

  protected:
    void Update() override;
};

// Writes a numbered line to the log every interval seconds of game time, from a routine.
class TimedLogger : public scene_data::Described<TimedLogger> {
  public:
    float interval = 1;  // seconds
    std::string message = "tick";
    int count = 0;  // lines written so far

    template <class D>
    static void Describe(D& d) {
        d.Field("interval", &TimedLogger::interval, 0.1, 10)
            .Field("message", &TimedLogger::message);
    }

  protected:
    void Start() override;

  private:
    engine::Routine Run();
};

// Raises onPressed when the primary pointer goes down anywhere: the scene binds it.
class PressReactor : public scene_data::Described<PressReactor> {
  public:
    scene_data::SceneEvent<> onPressed;
    int presses = 0;

    template <class D>
    static void Describe(D& d) {
        d.Field("onPressed", &PressReactor::onPressed);
    }

  protected:
    void Update() override;
};

// Every component a showcase scene may hold: the engine's toolkit (UI, animation), the players,
// the demo pages and the sample scene's own.
void RegisterShowcaseComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::showcase
