#include "apps/showcase/showcase_engine.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "apps/showcase/sample_components.h"
#include "apps/showcase/showcase_options.h"
#include "platform/engine/engine.h"
#include "platform/host/ui_target_resolver.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"

namespace vornik::showcase {
namespace {

// The runner's levels, in the order the game plays them; they follow the first scene in the
// build list, so the wrap after the last one returns to it.
constexpr std::array<const char*, 5> kRunnerLevels = {
    "scenes/tutorial0.json", "scenes/tutorial1.json", "scenes/tutorial2.json", "scenes/level.json",
    "scenes/level2.json"};

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(scene_data::ResolveSceneFile(a),
                                       scene_data::ResolveSceneFile(b), error);
}

}  // namespace

void PrepareEngine(engine::Engine& engine, const std::string& scene) {
    RegisterShowcaseComponents(scene_data::Registry(engine));
    host::RegisterUiTargetResolver(engine);
    std::vector<engine::SceneSource> scenes = {scene_data::SceneFile(scene)};
    int first = 0;
    for (const char* level : kRunnerLevels) {
        if (SameFile(scene, level)) {
            first = static_cast<int>(scenes.size());
            scenes.front() = scene_data::SceneFile(kShowcaseScene);
        }
        scenes.push_back(scene_data::SceneFile(level));
    }
    engine.SetBuildList(std::move(scenes));
    engine.LoadScene(first);
}

}  // namespace vornik::showcase
