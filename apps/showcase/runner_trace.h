#pragma once

// The runner's story as trace lines: every change of the game's status, and each moment that
// plays a vibration (runner/runner_moments.h), written before the vibration's own lines so a
// reader can put each vibration under what caused it.
//
//     {"t":...,"frame":...,"event":"status","status":"win","scene":"tutorial0"}
//     {"t":...,"frame":...,"event":"moment","moment":"pickup","z":41.5,"scene":"tutorial0"}
//
// status is "pause", "playing", "fail" or "win", one line each time the game sets it; scene is
// the active scene's name; z the runner's world z (world units).

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/host/trace.h"
#include "runner/game_status.h"

namespace vornik::runner {
struct RunnerMoment;
}

namespace vornik::showcase {

class RunnerTrace {
  public:
    RunnerTrace(engine::Engine& engine, host::Trace& trace);
    ~RunnerTrace();
    RunnerTrace(const RunnerTrace&) = delete;
    RunnerTrace& operator=(const RunnerTrace&) = delete;

  private:
    void WriteStatus(runner::GameStatus status);
    void WriteMoment(const runner::RunnerMoment& moment);

    engine::Engine& _engine;
    host::Trace& _trace;
    engine::Subscription _status;
    engine::Subscription _moments;
};

// The name the trace gives a status.
std::string StatusName(runner::GameStatus status);

// How each runner level of a trace ended, one entry per visit of a scene that set a status or
// had a moment, in the order played: "tutorial0 won", "level failed (death at z 151.2)",
// "level2 left during the run". Empty when the trace holds no runner level.
std::vector<std::string> LevelOutcomes(const std::vector<nlohmann::ordered_json>& lines);

}  // namespace vornik::showcase
