#pragma once

// The showcase program, callable from tests: parses the command line, runs, prints.
//
//   showcase                       the showcase scene in the preview window when a display is
//                                  there; else (or when the window cannot open) the tour
//   showcase --tour [--scene FILE] [--script FILE] [--out DIR] [--seed N] [device flags]
//                                  the scene headless through the tour; writes DIR/trace.jsonl
//                                  and DIR/report.html (default out/tour), prints a summary
//   showcase --headless [--scene FILE] [--script FILE] [--trace FILE] [--dump FILE] [--seed N]
//            [--frames N] [device flags]
//                                  a headless run and a readable summary of it; --dump writes
//                                  the objects as the last frame left them (scene_dump.h)
//   showcase --window | --screenshot FILE ...
//
// Returns the exit code: 0 when the run went through, 1 when the scene or the script had errors
// (the run still happens with what loaded) or a file could not be written, 2 for a usage error.
// Option parsing is showcase_options.h; each mode is a file of its own (tour_mode.h,
// headless_mode.h, window_mode.h).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vornik::showcase {

// What the run without arguments asks of the machine; tests say there is no display so that
// nothing opens a window on theirs.
struct Environment {
    // Whether to try the preview window; empty asks DisplayAvailable.
    std::function<bool()> displayAvailable;
};

// A display is named (X11 or Wayland). The window may still fail to open; the run without
// arguments then says why in one line and runs the tour.
bool DisplayAvailable();

int RunShowcase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& environment = {});

}  // namespace vornik::showcase
