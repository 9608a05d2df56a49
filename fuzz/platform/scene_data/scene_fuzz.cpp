// Scene files as the showcase loads them, with every component type it registers: any text loads
// or reports errors, and what it built starts and runs. Six frames of 0.05 s: new bodies join
// both physics worlds at their first fixed step and then take a dozen more (the fixed step is
// 0.02 s), which is where the engines assert on or turn NaN with what a file gave them.
// Object limits far below the engine's own keep a self-copying template within the run's time
// and memory while still reaching them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "apps/showcase/sample_components.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vornik::log::Capture quiet;  // errors are the expected outcome, not output
    vornik::engine::Engine engine;
    engine.SetObjectLimits({.instantiatedPerFrame = 300, .alivePerEngine = 1000});
    vornik::showcase::RegisterShowcaseComponents(vornik::scene_data::Registry(engine));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vornik::scene_data::LoadSceneText(engine, text, "fuzz.json");
    for (int frame = 0; frame < 6; ++frame) {
        engine.Tick(0.05f);
    }
    return 0;
}
