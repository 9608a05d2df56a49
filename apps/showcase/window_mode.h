#pragma once

// --window and --screenshot: the scene in the desktop preview, with the same session (simulated
// phone, bridge, trace) as a headless run, drawn in a window. A script plays as the window opens,
// each of its frames being the window's.

#include <ostream>
#include <string>

#include "apps/showcase/showcase_options.h"

namespace vornik::showcase {

// Thrown by RunWindow, when asked to fall back, in place of failing because the window cannot
// open.
struct NoWindow {
    std::string reason;
};

// The exit code: 0 when the window closed or the picture was written, 1 for a script with errors,
// a file that cannot be written, a pattern that was not played or a window that did not open.
int RunWindow(const Options& options, std::ostream& out, std::ostream& err, bool fallBack);

}  // namespace vornik::showcase
