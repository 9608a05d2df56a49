#include "platform/core_haptics/utility.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core_haptics/raw_files_folder.h"

namespace vornik::core_haptics {
namespace {

namespace fs = std::filesystem;

// A folder "assets" holding raw/pattern.ahap, raw/sub/inner.ahap, an empty raw/empty_dir and,
// beside raw/, secret.ahap, which must stay out of reach.
class UtilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("vornik_core_haptics_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root / "raw" / "sub");
        fs::create_directories(_root / "raw" / "empty_dir");
        std::ofstream(_root / "raw" / "pattern.ahap") << "{}";
        std::ofstream(_root / "raw" / "sub" / "inner.ahap") << "{}";
        std::ofstream(_root / "secret.ahap") << "{}";
    }
    void TearDown() override {
        SetRawFilesFolder(std::nullopt);
        ::unsetenv("VORNIK_ASSETS_DIR");
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    fs::path _root;
};

TEST_F(UtilityTest, FindsRegularFilesInsideTheFolderOnly) {
    SetRawFilesFolder(_root / "raw");
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {"pattern.ahap", true},
        {"./pattern.ahap", true},
        {"sub/inner.ahap", true},
        {"sub/../pattern.ahap", true},
        {"missing.ahap", false},
        {"sub/missing.ahap", false},
        {"empty_dir", false},  // a folder is not a file
        {"", false},
        // Escapes are refused even where a file lies at the end of them.
        {"../secret.ahap", false},
        {"sub/../../secret.ahap", false},
        {"../raw/pattern.ahap", false},
        {(_root / "secret.ahap").string(), false},
        {(_root / "raw" / "pattern.ahap").string(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::FileExists(c.path), c.exists) << "'" << c.path << "'";
    }
    Utility::AssertFileExists("missing.ahap");  // inert in this build: no throw, no abort
}

TEST_F(UtilityTest, FolderComesFromTheEnvironmentElseTheTree) {
    ::setenv("VORNIK_ASSETS_DIR", _root.c_str(), 1);
    EXPECT_EQ(RawFilesFolder(), _root / "raw");
    EXPECT_TRUE(Utility::FileExists("pattern.ahap"));

    ::unsetenv("VORNIK_ASSETS_DIR");
    EXPECT_EQ(RawFilesFolder(), fs::path(VORNIK_SOURCE_DIR) / "assets" / "raw");
    EXPECT_TRUE(Utility::FileExists("ramp.ahap"));  // shipped with the application
    EXPECT_FALSE(Utility::FileExists("pattern.ahap"));

    // The setter wins over the environment.
    ::setenv("VORNIK_ASSETS_DIR", "/nonexistent", 1);
    SetRawFilesFolder(_root / "raw" / "sub");
    EXPECT_TRUE(Utility::FileExists("inner.ahap"));
}

}  // namespace
}  // namespace vornik::core_haptics
