// Template files, read from disk as scenes read them, and one instantiation of each template
// the file describes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/showcase/sample_components.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/scene_data/template.h"

namespace {

// The folder is made and set as the assets folder once per process, on the first call. The process
// id in its name keeps fuzzers running side by side from overwriting each other's file.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                           ("template_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made / "templates");
        vornik::scene_data::SetAssetsFolder(made);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Folder() / "templates/fuzz.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Declared before the engine and so destroyed after it, which also captures what the engine
    // logs while it is torn down.
    vornik::log::Capture quiet;
    vornik::engine::Engine engine;
    vornik::showcase::RegisterShowcaseComponents(vornik::scene_data::Registry(engine));
    const vornik::scene_data::LoadResult result =
        vornik::scene_data::LoadTemplateFile(engine, "templates/fuzz.json");
    // The instances are made before the Tick, so the frame runs on them too.
    for (const auto& [id, made] : result.templates) {
        (void)made->Instantiate(engine);
    }
    engine.Tick(1.0f / 60);
    return 0;
}
