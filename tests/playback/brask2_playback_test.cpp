// The players on our real renderer library, with materials of the starter library read from disk
// and handed over untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/java/simulated_device.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/mobile_haptics_texture.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::playback {
namespace {

using haptic_renderer::BraskWrapper;
using haptic_renderer::LoadTextAsset;
using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Built from the source directory given at compile time, so the test finds the materials from any
// working directory.
const std::filesystem::path kFolder = std::filesystem::path(VORNIK_SOURCE_DIR) / "assets/haptics";

// The order of the members matters: engine is last and so destroyed first, which lets its players
// go while the phone and the installed runtime still exist.
class Brask2Playback : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        unsetenv("BRASK2_LIBRARY");  // the library built next to this test
        BraskWrapper::ResetForTests();
    }
    static void TearDownTestSuite() {
        BraskWrapper::Reset();
        BraskWrapper::ResetForTests();
    }
    // The destructor's body runs before the members are destroyed, so the bridge releases its
    // handles while the phone is still there.
    Brask2Playback() { Bridge::Disconnect(); }
    ~Brask2Playback() override { Bridge::Disconnect(); }

    log::Capture capture;
    // The clock stands at zero, so the 30 ms click is still playing when the test asks.
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    java::ScopedJavaRuntime installed{&device};
    engine::Engine engine;
};

TEST_F(Brask2Playback, AVibrationIsSampledFromTheLibraryAndPlayed) {
    ASSERT_TRUE(BraskWrapper::IsAvailable()) << BraskWrapper::LoadError();
    const auto click = LoadTextAsset(kFolder / "click.json");
    auto& player = engine.CreateObject("Buttons").AddComponent<MobileHapticsVibration>(
        std::vector<haptic_renderer::TextAssetRef>{click});
    AMobileHapticsReader::MaterialInfos infos;
    ASSERT_TRUE(player.GetMaterialInfos(0, infos)) << testing::PrintToString(capture.Texts());
    // The click's curve: full strength for 10 ms, a faint echo, 30 ms in all.
    EXPECT_FLOAT_EQ(infos.vibrationLength, 0.03f);
    // Seven pairs: six samples 5 ms apart cover the 30 ms, and one extra pair leads in.
    ASSERT_EQ(infos.pattern->size(), 14u);
    for (size_t k = 0; k < 7; ++k) {
        // Pairs 0 and 1 both sample the start, and pair 6 samples 0.025 s. Zero is handled apart
        // because k is unsigned and k - 1 would wrap.
        const float t = static_cast<float>(k == 0 ? 0 : k - 1) * 0.005f;
        const int expected =
            static_cast<int>(std::nearbyint(BraskWrapper::GetVibrationAmp(infos.id, t) * 255.0f));
        EXPECT_EQ((*infos.pattern)[2 * k], expected) << "pair " << k;
        EXPECT_EQ((*infos.pattern)[2 * k + 1], expected);
    }
    // The loop compares the pattern with the library's own answers; this fixes one value
    // independently.
    EXPECT_EQ((*infos.pattern)[0], 255);
    EXPECT_EQ(infos.globalPattern->size(), 2u) << "a click has no texture";

    player.PlayVibration(0);
    ASSERT_TRUE(device.Playing());
    // The phone must receive the very arrays the reader reported.
    EXPECT_EQ(device.Playing()->timings, *infos.timePattern);
    EXPECT_EQ(device.Playing()->amplitudes, *infos.pattern);
}

TEST_F(Brask2Playback, AFingerSweepOverWoodIsFeltAsBurstsBetweenSeams) {
    ASSERT_TRUE(BraskWrapper::IsAvailable()) << BraskWrapper::LoadError();
    auto& player = engine.CreateObject("Area").AddComponent<MobileHapticsTexture>(
        std::vector<haptic_renderer::TextAssetRef>{LoadTextAsset(kFolder / "wood.json")});
    int waveforms = 0, cancels = 0;
    device.AddListener([&](const java::DeviceCall& call) {
        if (call.member == "createWaveform") {
            ++waveforms;
            // Argument 1 holds the amplitudes; the form of createWaveform without them would fail
            // the null check.
            const auto* amplitudes = call.ArgumentAs<std::vector<int32_t>>(1);
            ASSERT_NE(amplitudes, nullptr);
            // Timings alternate off and on, so the odd entries are the ones felt.
            for (size_t i = 1; i < amplitudes->size(); i += 2) {
                EXPECT_GE((*amplitudes)[i], 1) << "every felt step has an amplitude";
            }
        } else if (call.member == "cancel") {
            ++cancels;
        }
    });
    // Both ends are included: 121 frames from 0 to 1.
    for (int frame = 0; frame <= 120; ++frame) {
        player.PlayTexture01(0, static_cast<float>(frame) / 120);
    }
    // Four planks with a seam between each: a burst per plank, a cancel at each seam reached.
    EXPECT_EQ(waveforms, 4);
    // Four planks have three seams between them; further cancels are allowed.
    EXPECT_GE(cancels, 3);
}

}  // namespace
}  // namespace vornik::playback
