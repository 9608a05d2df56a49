#pragma once

// --headless: the scene run without a window for --frames frames after the script, then a
// readable summary (objects, input, log lines, vibrator calls) on standard output, or the trace
// there with --trace -. --dump writes the objects as the last frame left them (scene_dump.h).

#include <ostream>

#include "apps/showcase/showcase_options.h"

namespace vornik::showcase {

// The exit code: 0 when the run went through, 1 when the scene or the script had errors (the run
// still happens with what loaded) or the trace or the dump could not be written.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace vornik::showcase
