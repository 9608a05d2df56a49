#pragma once

// Limits on how many objects one engine makes, so that scene data cannot grow a world without
// bound (a template that instantiates itself from its own components doubles the world, or
// worse, every frame). Sized from what objects cost (docs/input-limits.md): each limit stays
// far above anything a shipped scene makes, and far below what would exhaust a phone's memory.

#include <cstddef>
#include <stdexcept>

namespace vornik::engine {

struct ObjectLimits {
    // Objects made by instantiation (copies of live objects and of templates, whole trees
    // counted) from the start of one frame to the start of the next.
    // A level lays its whole track, about 1 000 objects, in its first frame.
    std::size_t instantiatedPerFrame = 10'000;
    // Objects alive in one engine, however made (scene loads included); an instantiation that
    // would pass it is refused. A scene load itself is bounded by its file's size.
    std::size_t alivePerEngine = 250'000;
};

// Thrown by an instantiation that a limit refuses, before anything is made. The engine logged
// it when it refused (the first refusal of a frame with the template and the limit, the count
// of the others at the frame's end), so the engine's own callers of components, hooks and
// routines let it end the callback without logging it again; other callers may catch it.
class InstantiationRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornik::engine
