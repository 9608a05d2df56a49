/*
 * Both functions reach one event through the engine's Members service, so a moment raised here
 * goes to that engine's sink.
 */
#include "runner/runner_moments.h"

#include "platform/engine/engine.h"

namespace vornik::runner {

void RunnerMoments::Raise(engine::Engine& engine, std::string_view kind, float z) {
    engine.Service<Members>().OnMoment.Raise(RunnerMoment{kind, z});
}

engine::EventSink<const RunnerMoment&> RunnerMoments::OnMoment(engine::Engine& engine) {
    return engine.Service<Members>().OnMoment.Sink();
}

}  // namespace vornik::runner
