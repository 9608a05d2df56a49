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

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vornik::engine {
class Engine;
}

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

// Registers every component the showcase's scenes use and sets the build list: the scene (a file
// as --scene takes it), then the runner's levels tutorial0, tutorial1, tutorial2, level and
// level2, so the wrap after the last level returns to the first scene. A level given as the scene
// keeps the showcase first and starts at that level. The load happens at the next frame.
void PrepareEngine(engine::Engine& engine, const std::string& scene);

int RunShowcase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& environment = {});

}  // namespace vornik::showcase
