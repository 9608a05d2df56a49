/*
 * Writes files into a scratch folder and loads them with LoadTextAsset, checking that the bytes
 * come back unchanged and that a path that cannot be read raises TextAssetError. The folder lasts
 * for one test.
 */
#include "platform/haptic_renderer/text_asset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vornik::haptic_renderer {
namespace {

class LoadTextAssetTest : public testing::Test {
  protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() /
                  ("text_asset_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
};

TEST_F(LoadTextAssetTest, ReadsRawBytesAndNamesTheAssetAfterTheFile) {
    const auto path = _folder / "wood.json";
    // The explicit length carries the string past its zero byte, where a plain literal would end.
    const std::string content("{\"name\": \"b\xE9\"}\0tail\r\n", 20);
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the load.
    std::ofstream(path, std::ios::binary) << content;

    const TextAssetRef asset = LoadTextAsset(path);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name, "wood");
    EXPECT_EQ(asset->path, path.string());
    EXPECT_EQ(std::string(asset->bytes.begin(), asset->bytes.end()), content);
    EXPECT_NE(LoadTextAsset(path), asset);  // each load is an asset of its own
}

TEST_F(LoadTextAssetTest, UnreadablePathsThrowNamingThePath) {
    // On Linux a folder can open like a file and fail only when read, unlike the missing one.
    for (const auto& path : {_folder / "missing.json", _folder}) {
        try {
            LoadTextAsset(path);
            ADD_FAILURE() << path;
        } catch (const TextAssetError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace vornik::haptic_renderer
