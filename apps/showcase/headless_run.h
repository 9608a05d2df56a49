#pragma once

// The scene run headless through a script, as the tour and --headless run it: the engine seeded
// and prepared as the showcase prepares it, its pages and plays traced, every line of its trace
// written to a stream and shown to a listener as it is written. The run's log lines go to the
// trace, not to standard error.

#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/showcase/page_trace.h"
#include "apps/showcase/play_trace.h"
#include "apps/showcase/runner_trace.h"
#include "apps/showcase/showcase_options.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/host/input_script.h"
#include "platform/log/log.h"

namespace vornik::showcase {

class HeadlessRun {
  public:
    // `traceOut` may be null (no trace kept); it must outlive the run.
    HeadlessRun(const Options& options, std::ostream* traceOut,
                std::function<void(const nlohmann::ordered_json&)> listen);

    // The scene's first frame (it loads then), the script, then `frames` more.
    void Play(const host::InputScript& script, int frames);

    host::HeadlessHost& host() { return _host; }

  private:
    log::Logger _quiet;
    const log::ScopedLogger _scope{_quiet};
    engine::Engine _engine;
    host::HeadlessHost _host;
    PageTrace _pages;
    PlayTrace _plays;
    RunnerTrace _runner;
};

// The script as given on the command line (found as --scene is), its messages naming it that way.
host::InputScript LoadScript(const std::string& file);

// A time as the summaries print it: "1.250 s".
std::string SecondsText(double seconds);

}  // namespace vornik::showcase
