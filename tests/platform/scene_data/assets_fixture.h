#pragma once

// An assets folder of its own for a test: files written into a fresh temporary folder that the
// scene loader resolves {"asset": ...} and template files against; removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene_data/assets_folder.h"
#include "tests/fixtures/temp_path.h"

namespace vornik::scene_data::testing {

class AssetsFixture : public ::testing::Test {
  protected:
    AssetsFixture() {
        folder = vornik::testing::UniqueTempPath("vornik_scene_data");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SetAssetsFolder(folder);
    }
    ~AssetsFixture() override {
        SetAssetsFolder(std::nullopt);
        std::filesystem::remove_all(folder);
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder / path).parent_path());
        std::ofstream(folder / path) << text;
    }

    std::filesystem::path folder;
};

}  // namespace vornik::scene_data::testing
