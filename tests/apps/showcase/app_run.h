#pragma once

// Runs of the showcase's command line inside the test program (RunShowcase), told there is no
// display, and a fresh working folder for runs that write relative to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/showcase/showcase_app.h"
#include "platform/scene_data/assets_folder.h"

namespace vornik::showcase::testing {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out, err;
};

// No test opens a window: the run without arguments is told there is no display.
inline Outcome Showcase(const std::vector<std::string>& args) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    std::ostringstream out, err;
    Environment noDisplay;
    noDisplay.displayAvailable = [] { return false; };
    const int code = RunShowcase(args, out, err, noDisplay);
    scene_data::SetAssetsFolder(std::nullopt);
    return {code, out.str(), err.str()};
}

inline std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A fresh working folder for runs that write relative to it, removed afterwards.
class InFreshFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps two builds' runs of the same test apart.
        folder = fs::temp_directory_path() /
                 ("showcase_app_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    fs::path folder, previous;
};

}  // namespace vornik::showcase::testing
