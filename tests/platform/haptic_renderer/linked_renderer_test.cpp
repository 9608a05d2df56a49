// The renderer linked into the program (as the WebAssembly build has it): the wrapper finds every
// entry point there, whatever the setting and the folders say, and nothing is loaded.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/haptic_renderer/linked_renderer.h"
#include "platform/haptic_renderer/native_renderer.h"
#include "platform/log/log.h"
#include "tests/fixtures/renderer_entry_points.h"

namespace vornik::haptic_renderer {
namespace {

constexpr const char* kMaterial =
    R"({"name": "hold", "vibration": {"kind": "keyframes", "interpolation": "step",
                                     "keys": [[0, 1], [0.02, 1]]}})";

TEST(LinkedRenderer, IsFoundInTheProgramWhateverTheSettingNames) {
    ::setenv(kLibrarySetting, "/nowhere/libBrask2.so", 1);
    std::string error;
    const auto renderer = NativeRenderer::Load(error, "/nowhere");
    ::unsetenv(kLibrarySetting);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(renderer->Path(), "the program");

    const int id = renderer->AddHM(kMaterial);
    ASSERT_GE(id, 0) << renderer->GetLastError();
    EXPECT_NEAR(renderer->GetVibrationLength(id), 0.02f, 1e-6f);
    EXPECT_GT(renderer->GetVibrationAmp(id, 0.01f), 0.5f);
}

TEST(LinkedRenderer, EntryPointsBeyondTheSixAreTheRenderersOwn) {
    const log::Capture log;
    std::string error;
    const auto renderer = NativeRenderer::Load(error, {});
    ASSERT_NE(renderer, nullptr) << error;
    // A stand-in's defaults would answer -1 and "" here; the renderer's own entry points keep
    // the id and give the reason.
    const int id = renderer->AddHM(kMaterial);
    ASSERT_GE(id, 0);
    EXPECT_EQ(renderer->UpdateHM(id, kMaterial), id);
    EXPECT_EQ(renderer->UpdateHM(id, "{"), -1);
    EXPECT_NE(std::string(renderer->GetLastError()), "");
    EXPECT_EQ(renderer->AddQrCode("code"), -1);
    renderer->ComputeHaptics(0.1f);
    EXPECT_TRUE(log.Texts(log::Level::Error).empty());
}

TEST(LinkedRenderer, KnowsEveryExportedNameAndNoOther) {
    for (const char* name : vornik::testing::kRendererEntryPoints) {
        EXPECT_NE(LinkedInEntryPoint(name), nullptr) << name;
    }
    EXPECT_EQ(LinkedInEntryPoint("dlopen"), nullptr);
    EXPECT_EQ(LinkedInEntryPoint(nullptr), nullptr);
}

}  // namespace
}  // namespace vornik::haptic_renderer
