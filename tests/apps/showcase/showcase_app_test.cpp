#include <gtest/gtest.h>

#include <sstream>

#include "apps/showcase/showcase_app.h"
#include "platform/scene_data/assets_folder.h"

namespace vornik::showcase {
namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome Showcase(const std::vector<std::string>& args) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    std::ostringstream out, err;
    const int code = RunShowcase(args, out, err);
    scene_data::SetAssetsFolder(std::nullopt);
    return {code, out.str(), err.str()};
}

TEST(Showcase, WithoutArgumentsTheSampleRunsAndTheSummaryShowsAVibration) {
    const Outcome run = Showcase({});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("scene \"sample\" loaded"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Vibration Player: MobileHapticsVibration"), std::string::npos);
    EXPECT_NE(run.out.find("[info] pressed"), std::string::npos);
    EXPECT_NE(run.out.find("createWaveform("), std::string::npos) << run.out;
}

TEST(Showcase, TheTraceGoesToStandardOutputAsJsonLines) {
    const Outcome run = Showcase({"--headless", "--scene", "scenes/sample.json", "--frames", "3",
                              "--trace", "-", "--api", "25"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(
        first,
        R"({"t":0.01666666753590107,"frame":1,"event":"scene","name":"sample","index":0,"objects":4})");
}

TEST(Showcase, BadArgumentsAndBadScenesAreReported) {
    const Outcome usage = Showcase({"--headless", "--frames", "many"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("--frames: 'many' is not a whole number"), std::string::npos);
    const Outcome missing = Showcase({"--headless", "--scene", "scenes/none.json", "--frames", "1"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("scenes/none.json: cannot read the file"), std::string::npos)
        << missing.err;
}

}  // namespace
}  // namespace vornik::showcase
