// Scene files as the showcase loads them, with every component type it registers: any text loads
// or reports errors, and what it built starts and runs a frame.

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
    vornik::showcase::RegisterShowcaseComponents(vornik::scene_data::Registry(engine));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vornik::scene_data::LoadSceneText(engine, text, "fuzz.json");
    engine.Tick(1.0f / 60);
    return 0;
}
