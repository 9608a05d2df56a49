/*
 * Runs a copy of the showcase script in a throwaway directory tree beside a stub setup, and checks
 * from the exit code, both output streams and the file system that asking for help prints usage
 * and does nothing else.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/apps/haptics/run_program.h"

namespace vornik::scripts {
namespace {

namespace fs = std::filesystem;
using tools::testing::RunProgram;

// scripts/showcase in a checkout of its own whose setup and cmake fail loudly: whatever the
// script runs of them shows up as a failure.
class ShowcaseScript : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's trees.
        root = fs::temp_directory_path() / ("showcase_script_test_" + std::to_string(getpid()));
        // A killed run skips TearDown, and copy_file throws if its target already exists, so a
        // leftover tree under a reused id must go first.
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        fs::copy_file(fs::path(VORNIK_SOURCE_DIR) / "scripts" / "showcase",
                      root / "scripts" / "showcase");
        // The temporary stream closes at the end of this statement, so the stub is fully written
        // before anything can run it.
        std::ofstream(root / "scripts" / "setup") << "#!/bin/sh\necho setup ran >&2\nexit 7\n";
        // A newly created file has no execute bit; without it the stub could not print its marker.
        fs::permissions(root / "scripts" / "setup", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(ShowcaseScript, AnswersHelpAtOnceWithoutInstallingOrBuilding) {
    for (const char* flag : {"--help", "-h"}) {
        const auto result = RunProgram((root / "scripts" / "showcase").string(), {flag});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("usage: scripts/showcase"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("--screenshot"), std::string::npos) << result.out;
        // Catches a script that runs setup but ignores its exit code 7 and still returns 0.
        EXPECT_EQ(result.err.find("setup ran"), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(root / "build")) << "nothing was built";
    }
}

}  // namespace
}  // namespace vornik::scripts
