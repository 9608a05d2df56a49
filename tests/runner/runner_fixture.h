#pragma once

// A headless engine with the runner's components registered, its key-value store in a fresh
// temporary data folder, and helpers to load scene text and step frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/ui/ui_components.h"
#include "runner/runner_components.h"

namespace vornik::runner::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class RunnerFixture : public ::testing::Test {
  protected:
    RunnerFixture() {
        // The store opens on first use, inside this test's folder (one process per test).
        dataFolder = std::filesystem::temp_directory_path() /
                     ("vornik-runner-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataFolder);
        ::setenv("VORNIK_DATA_DIR", dataFolder.c_str(), 1);
        ui::RegisterUiComponents(scene_data::Registry(engine));
        RegisterRunnerComponents(scene_data::Registry(engine));
    }
    ~RunnerFixture() override { std::filesystem::remove_all(dataFolder); }

    scene_data::LoadResult Load(std::string_view text) {
        scene_data::LoadResult result = scene_data::LoadSceneText(engine, text, "test.json");
        EXPECT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
        return result;
    }

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            engine.Tick(dt);
        }
    }

    // Root objects of the active scene with this name.
    std::vector<engine::SceneObject*> Roots(std::string_view name) {
        std::vector<engine::SceneObject*> found;
        for (const auto& root : engine.ActiveScene().roots()) {
            if (root->name == name) {
                found.push_back(root.get());
            }
        }
        return found;
    }

    log::Capture logs;
    engine::Engine engine;
    std::filesystem::path dataFolder;
};

}  // namespace vornik::runner::testing
