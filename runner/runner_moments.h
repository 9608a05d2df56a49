#pragma once

// The runner's moments that play a vibration, raised just before the vibration is asked for, so
// a reader of the run (the trace, a report) can say what caused each one:
//
//     moment   raised by                              when
//     pickup   the hammer controller                  a hammer of its colour or a crystal is taken
//     gate     the hammer controller                  a coloured gate recolours the hammer
//     smash    the runner                             an enemy group it stopped at breaks apart
//     punch    the runner                             a press in the boss battle
//     death    the runner                             it dies (blades or a lost battle)
//
// z is the runner's world z (world units) at the moment. The event belongs to the engine (an
// engine service), so it outlives scene loads; nothing in the game subscribes to it.

#include <string_view>

#include "platform/engine/event.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::runner {

struct RunnerMoment {
    std::string_view kind;  // one of the names above; a literal, valid for the program's life
    float z = 0;
};

class RunnerMoments {
  public:
    static void Raise(engine::Engine& engine, std::string_view kind, float z);
    static engine::EventSink<const RunnerMoment&> OnMoment(engine::Engine& engine);

  private:
    struct Members {
        engine::Event<const RunnerMoment&> OnMoment;
    };
};

}  // namespace vornik::runner
