// A screenshot taken through the command line: it opens the preview window (off screen), so it
// is a gui test, run under a display and with the window's libraries left out of leak checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/apps/showcase/app_run.h"

namespace vornik::showcase {
namespace {

using namespace vornik::showcase::testing;

using Screenshot = InFreshFolder;

// A screenshot after a script: the script plays in the window first, so any page can be shot,
// and the trace is written as for a headless run.
TEST_F(Screenshot, IsTakenAfterTheScriptWithItsTrace) {
    std::ofstream("third.script") << "frames 2\nclick @Next\nframes 2\nclick @Next\nframes 2\n";
    const Outcome run = Showcase({"--screenshot", "third.png", "--script", "third.script",
                                  "--trace", "third.jsonl", "--frames", "2"});
    if (run.code != 0 && run.err.find("window") != std::string::npos) {
        GTEST_SKIP() << "no window, not even off screen: " << run.err;
    }
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_GT(fs::file_size("third.png"), 1000u);
    const std::string trace = Read("third.jsonl");
    EXPECT_EQ(Count(trace, R"("target":"Next")"), 2u) << trace;
    EXPECT_NE(trace.find(R"("event":"page","index":2)"), std::string::npos) << trace;
}

}  // namespace
}  // namespace vornik::showcase
