#pragma once

// The engine as every showcase run (window, tour, headless) and the tests that play its scenes
// have it.

#include <string>

namespace vornik::engine {
class Engine;
}

namespace vornik::showcase {

// Registers every component the showcase's scenes use and sets the build list: the scene (a file
// as --scene takes it), then the runner's levels tutorial0, tutorial1, tutorial2, level and
// level2, so the wrap after the last level returns to the first scene. A level given as the scene
// keeps the showcase first and starts at that level. The load happens at the next frame.
void PrepareEngine(engine::Engine& engine, const std::string& scene);

}  // namespace vornik::showcase
