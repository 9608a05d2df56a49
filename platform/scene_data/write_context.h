#pragma once

// What writing a field back as JSON (for the inspector, for tests) needs beyond the value itself:
// the engine whose asset registry knows which file each loaded asset came from. Not owning; lives
// for one WriteFields call.

namespace vornik::engine {
class Engine;
}

namespace vornik::scene_data {

struct WriteContext {
    engine::Engine& engine;
};

}  // namespace vornik::scene_data
