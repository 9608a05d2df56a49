#pragma once

// --tour, and the run without arguments where no window opens: the scene run headless through the
// tour's script, its trace kept as a file, the report of every vibration beside what lesser
// phones would play, and a summary on standard output.

#include <ostream>

#include "apps/showcase/showcase_options.h"

namespace vornik::showcase {

// The exit code: 0 when the tour went through, 1 when the scene or the script had errors (the
// report is written all the same) or the folder, the trace or the report could not be written.
int RunTour(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace vornik::showcase
