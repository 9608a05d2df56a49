// Every material of the starter library, loaded as a player would: read from disk and handed to
// our renderer through the wrapper.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/haptic_renderer/brask_wrapper.h"

namespace vornik::haptic_renderer {
namespace {

// Built from the source folder set at compile time, so the test finds the materials from whatever
// folder it is run in.
const std::filesystem::path kFolder = std::filesystem::path(VORNIK_SOURCE_DIR) / "assets/haptics";

// Samples a curve every 0.005 from 0 up to and including its length: a length of 0.04 gives nine
// values, and a length of 0 still gives one. Multiplying the step number avoids the rounding error
// that repeated adding would build up.
std::vector<float> Sampled(int id, float length, float (*amp)(std::int32_t, float)) {
    std::vector<float> values;
    for (int step = 0; step * 0.005f <= length; ++step) {
        values.push_back(amp(id, step * 0.005f));
    }
    return values;
}

class StarterMaterials : public testing::Test {
  protected:
    // Runs once for the whole suite. With the variable cleared, a setting in the caller's
    // environment cannot choose another library.
    static void SetUpTestSuite() {
        unsetenv("BRASK2_LIBRARY");
        BraskWrapper::ResetForTests();
    }
    static void TearDownTestSuite() {
        BraskWrapper::Reset();
        BraskWrapper::ResetForTests();
    }
};

TEST_F(StarterMaterials, EveryFileIsAcceptedWithSensibleCurves) {
    ASSERT_TRUE(BraskWrapper::IsAvailable()) << BraskWrapper::LoadError();
    std::map<std::string, std::vector<float>> plots;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        ASSERT_EQ(entry.path().extension(), ".json");
        const TextAssetRef asset = LoadTextAsset(entry.path());
        const int id = BraskWrapper::AddHM(asset);
        // Stops the test at a refused material, since its id is used in all the queries below.
        ASSERT_GE(id, 0);

        const float vibration = BraskWrapper::GetVibrationLength(id);
        const float texture = BraskWrapper::GetTextureLength(id);
        const float pressed = BraskWrapper::GetStiffnessAmp(id, 1.0f);
        // A material may leave out any of its three parts, but not all of them. The range checks
        // that follow apply only to the parts it has.
        EXPECT_TRUE(vibration > 0 || texture > 0 || pressed > 0) << "feels of nothing";
        if (vibration > 0) {
            EXPECT_GE(vibration, 0.03f);
            EXPECT_LE(vibration, 0.4f);
        }
        if (texture > 0) {
            EXPECT_NEAR(texture, 1.0f, 0.25f);
        }
        if (pressed > 0) {
            EXPECT_LT(BraskWrapper::GetStiffnessAmp(id, 0.0f), pressed) << "presses no harder";
        }

        // Joins the samples of vibration, texture and press into one list that stands for the
        // whole feel of the material.
        std::vector<float> plot = Sampled(id, vibration, BraskWrapper::GetVibrationAmp);
        const std::vector<float> surface = Sampled(id, texture, BraskWrapper::GetTextureAmp);
        plot.insert(plot.end(), surface.begin(), surface.end());
        const std::vector<float> press = Sampled(id, 1.0f, BraskWrapper::GetStiffnessAmp);
        plot.insert(plot.end(), press.begin(), press.end());
        // The press curve is sampled from 0 to 1 for each material, so the list is never empty and
        // the maximum can be read.
        EXPECT_GE(*std::max_element(plot.begin(), plot.end()), 0.3f) << "too faint to feel";
        // Compares with the materials read so far. As each plot is stored only after its own
        // comparison, every pair is checked once and none meets itself.
        for (const auto& [other, otherPlot] : plots) {
            EXPECT_NE(plot, otherPlot) << "feels the same as " << other;
        }
        plots[asset->name] = plot;
    }
    for (const char* name :
         {"tap",         "click",   "double_click", "heartbeat",     "explosion",   "engine_rumble",
          "success",     "failure", "wood",         "metal_grating", "sand",        "corduroy",
          "rubber",      "spring",  "laser",        "bomb",          "combo_small", "combo_medium",
          "combo_large", "cascade", "select",       "deselect",      "pickup",      "gate",
          "smash",       "punch",   "death"}) {
        // Looks names up without their extension, as in "tap". count is used because the index
        // operator would add the missing name to the map.
        EXPECT_TRUE(plots.count(name)) << name << " is missing; the demos and the runner play it";
    }
}

}  // namespace
}  // namespace vornik::haptic_renderer
