/*
 * Checks that playing a vibration sends the arrays prepared at loading straight to the bridge, and
 * what the phone then receives. A player is made from fake materials, played by index, and judged
 * by the recorded phone calls, the log and the simulated device's current effect. The cases cover
 * clamping, replacement of a running effect, indices without a record, an older phone, and
 * overriding in a subclass.
 */
#include "playback/mobile_haptics_vibration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/playback/player_fixture.h"

namespace vornik::playback::testing {
namespace {

using ::testing::ElementsAre;

class VibrationTest : public PlayerTest {};

TEST_F(VibrationTest, APlayHandsTheRecordToTheVibratorWhichClampsItInPlace) {
    // Steps at 0, 0, 1.2 and 0.5: the reader keeps 0 and 306, the bridge makes them 1 and 255.
    auto& player = Make<MobileHapticsVibration>(
        {Known("bump", {.vibrationLength = 0.015f, .vibration = [](float t) {
                            return t < 0.004f ? 0.0f : (t < 0.009f ? 1.2f : 0.5f);
                        }})});
    AMobileHapticsReader::MaterialInfos infos;
    ASSERT_TRUE(player.GetMaterialInfos(0, infos));
    // Each step fills two entries: 1.2 * 255 = 306, and 0.5 * 255 = 127.5 is kept as 128.
    EXPECT_THAT(*infos.pattern, ElementsAre(0, 0, 0, 0, 306, 306, 128, 128));
    const size_t queries = renderer.QueryCount();

    player.PlayVibration(0);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{
                                "createWaveform([0,5,0,5,0,5,0,5],[1,1,1,1,255,255,128,128],-1)"}));
    // infos shares its arrays with the player's record, so the clamped values stay there for later
    // plays.
    EXPECT_THAT(*infos.pattern, ElementsAre(1, 1, 1, 1, 255, 255, 128, 128));
    EXPECT_EQ(renderer.QueryCount(), queries) << "a play never asks the renderer";
    EXPECT_TRUE(capture.Contains(log::Level::Warning,
                                 "VORNIK_LOG ||| Vibrate (): Effect with amplitudes called"));
}

TEST_F(VibrationTest, ALaterPlayReplacesTheFirstWithoutCancelOrQueue) {
    // A length of 0 still makes one step, 0.4 * 255 = 102 in two entries; 0.005 makes two steps of
    // 204.
    auto& player = Make<MobileHapticsVibration>(
        {Known("short", {.vibrationLength = 0, .vibration = [](float) { return 0.4f; }}),
         Known("long", {.vibrationLength = 0.005f, .vibration = [](float) { return 0.8f; }})});
    player.PlayVibration(1);
    player.PlayVibration(0);
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"createWaveform([0,5,0,5],[204,204,204,204],-1)",
                                        "createWaveform([0,5],[102,102],-1)"}));
    ASSERT_TRUE(device.Playing());
    EXPECT_EQ(device.Playing()->timings, (std::vector<int64_t>{0, 5}));
}

TEST_F(VibrationTest, AnIndexThatNamesNoRecordDoesNothingSilently) {
    auto& player = Make<MobileHapticsVibration>(
        {Known("A", {.vibrationLength = 0.005f}), nullptr, Known("B", {})});
    // Loading the null entry logs a warning, which must not count against the plays below.
    capture.Clear();
    TakeEvents();
    // The null takes no index, so the records are 0 and 1, and 2 is already past the end.
    for (const int index : {-1, 2, 3, INT32_MAX}) {
        player.PlayVibration(index);
    }
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(device.Calls().empty()) << "the bridge was not even initialised";
}

TEST_F(VibrationTest, WhatTheBridgeReportsStaysWithTheBridge) {
    // Waveform effects need API level 26, so at 25 the bridge falls back to a plain vibrate with a
    // duration.
    device.SetProfile({.apiLevel = 25});
    auto& player = Make<MobileHapticsVibration>({Known("A", {.vibrationLength = 0.05f})});
    player.PlayVibration(0);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"vibrate(200)"}));
    EXPECT_TRUE(capture.Contains(log::Level::Warning, "VORNIK_LOG ||| Vibrate (): Legacy called"));
}

// The tile-matching handler replaces PlayVibration; callers holding the base see its version.
class CountingVibration : public MobileHapticsVibration {
  public:
    using MobileHapticsVibration::MobileHapticsVibration;
    void PlayVibration(std::int32_t index) override {
        ++plays;
        // The qualified name calls the base version directly; an unqualified call would recurse
        // without end.
        MobileHapticsVibration::PlayVibration(index);
    }
    int plays = 0;
};

TEST_F(VibrationTest, PlayVibrationCanBeReplacedByASubclass) {
    auto& counting = Make<CountingVibration>({Known("A", {.vibrationLength = 0.005f})});
    // The call goes through the base type, so plays rises only if dispatch is virtual.
    MobileHapticsVibration& player = counting;
    player.PlayVibration(0);
    EXPECT_EQ(counting.plays, 1);
    EXPECT_EQ(TakeEvents().size(), 1u);
}

}  // namespace
}  // namespace vornik::playback::testing
