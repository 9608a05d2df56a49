#include "playback/mobile_haptics_stiffness.h"

#include <gtest/gtest.h>

#include "tests/playback/player_fixture.h"

namespace vornik::playback::testing {
namespace {

using Events = std::vector<std::string>;

// Lets a test change a loaded record behind the player's back, to see which copy a call uses.
class OpenStiffness : public MobileHapticsStiffness {
  public:
    using MobileHapticsStiffness::MobileHapticsStiffness;
    void SetLoadedId(size_t position, int id) { _loadedMaterials[position].id = id; }
};

class StiffnessTest : public PlayerTest {
  protected:
    OpenStiffness& MakeSprings() {
        // The amplitude is the distance itself, so a query shows up as a level of 255 * distance.
        const auto linear = [](float distance) { return distance; };
        auto& player = Make<OpenStiffness>(
            {Known("soft", {.stiffness = linear}), nullptr, Known("hard", {.stiffness = linear})},
            "Slider");
        EXPECT_EQ(TakeEvents(), (Events{"warning: Null material"}));
        return player;
    }
    static Events Burst(int level) {
        std::string timings, amplitudes;
        for (size_t i = 0; i < 2 * MobileHapticsStiffness::VALUE_BurstSteps; ++i) {
            timings += (i == 0 ? "" : ",") + std::string(i % 2 == 0 ? "0" : "5");
            amplitudes += (i == 0 ? "" : ",") + std::to_string(level);
        }
        return {"createWaveform([" + timings + "],[" + amplitudes + "],-1)"};
    }
};

TEST_F(StiffnessTest, EveryCallQueriesTheRendererWithTheCachedMaterial) {
    OpenStiffness& player = MakeSprings();
    const int soft = FakeRenderer::kFirstId;
    const int hard = FakeRenderer::kFirstId + 1;
    player.PlayStiffness(0, 0.25f);
    player.SetLoadedId(0, 99);       // the selected record is a copy taken at the lookup
    player.PlayStiffness(0, 0.5f);   // same index: no new lookup
    player.PlayStiffness(1, 0.75f);  // the record of "hard" (the absent entry shifted it)
    player.PlayStiffness(2, 1.0f);   // names no record: "hard" stays selected
    player.PlayStiffness(-1, 0.1f);
    EXPECT_EQ(renderer.stiffnessQueries,
              (std::vector<Query>{
                  {soft, 0.25f}, {soft, 0.5f}, {hard, 0.75f}, {hard, 1.0f}, {hard, 0.1f}}));
    player.PlayStiffness(0, 0.2f);  // a different index is looked up again
    EXPECT_EQ(renderer.stiffnessQueries.back(), (Query{99, 0.2f}));
    EXPECT_TRUE(TakeEvents().empty()) << "off by default: nothing reaches the phone";
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(StiffnessTest, WithoutAMaterialTheRendererIsNotAsked) {
    OpenStiffness& player = MakeSprings();
    player.PlayStiffness(3, 0.5f);
    player.PlayStiffness(-1, 0.5f);
    auto& empty = Make<MobileHapticsStiffness>({});
    empty.PlayStiffness(0, 0.5f);
    EXPECT_TRUE(renderer.stiffnessQueries.empty());
}

TEST_F(StiffnessTest, RenderedThroughTheVibratorOnNoticeableChangesAtMostOncePerStep) {
    OpenStiffness& player = MakeSprings();
    player.SetRenderThroughVibrator(true);
    TakeEvents();
    const float frame = 1.0f / 60;
    struct Step {
        float advance;  // game seconds before the call
        float distance;
        Events expected;
    };
    const std::vector<Step> steps = {
        {0, 0.03f, {}},                // 8 of 255: too faint to be worth a burst
        {0, 0.5f, Burst(128)},         // 128
        {0, 0.9f, {}},                 // same frame: within 5 ms of the last burst
        {frame, 0.9f, Burst(230)},     // the change is sent once the step has passed
        {frame, 0.93f, {}},            // 237: 7 away, not noticeable
        {frame, 0.97f, Burst(247)},    // 17 away
        {0.002f, 0.2f, {}},            // 2 ms later: waits
        {0.004f, 0.0f, {"cancel()"}},  // 6 ms after: silence is a cancel, not a waveform of 1s
        {frame, 0.05f, {}},            // 13 from silence
        {frame, 1.2f, Burst(255)},     // past full strength: full strength
        {frame, 0.9412f, {}},          // 240: 15 away, not noticeable
        {frame, 0.9373f, Burst(239)},  // 239: exactly 16 away, the noticeable step
        {frame, 0.004f, Burst(1)},     // 1: the faintest level still plays; only 0 cancels
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].advance > 0) {
            engine.Tick(steps[i].advance);
        }
        player.PlayStiffness(0, steps[i].distance);
        EXPECT_EQ(TakeEvents(), steps[i].expected) << "step " << i;
    }
    EXPECT_EQ(renderer.stiffnessQueries.size(), steps.size()) << "queried on every call";
}

// A press let go and pressed again at the same depth is felt again once the first burst has
// played out; a held press at one depth is not re-sent, however long it is held.
TEST_F(StiffnessTest, APressAgainAtTheSameDepthIsFeltAgainOnceTheBurstHasPlayedOut) {
    OpenStiffness& player = MakeSprings();
    player.SetRenderThroughVibrator(true);
    TakeEvents();
    const float frame = 1.0f / 60;
    const float burst = MobileHapticsStiffness::VALUE_BurstSteps * 0.005f;
    struct Step {
        float advance;  // game seconds, as one frame, before the call (0: no call this frame)
        bool call;
        Events expected;
    };
    const std::vector<Step> steps = {
        {frame, true, Burst(128)},
        {frame, true, {}},          // held: nothing new
        {burst, true, {}},          // held past the burst's end: still nothing
        {frame, false, {}},         // let go for a frame...
        {frame, true, Burst(128)},  // ...and pressed at the same depth: felt again
        {frame, false, {}},
        {0.001f, true, {}},  // let go and pressed again while the burst still plays
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        engine.Tick(steps[i].advance);
        if (steps[i].call) {
            player.PlayStiffness(0, 0.5f);
        }
        EXPECT_EQ(TakeEvents(), steps[i].expected) << "step " << i;
    }
}

TEST_F(StiffnessTest, ACopyKeepsTheSwitch) {
    OpenStiffness& player = MakeSprings();
    player.SetRenderThroughVibrator(true);
    auto& copy = *engine.Instantiate(player.object()).GetComponent<MobileHapticsStiffness>();
    EXPECT_TRUE(copy.RenderThroughVibrator());
    TakeEvents();
    copy.PlayStiffness(0, 1.0f);
    EXPECT_EQ(TakeEvents(), Burst(255));
}

}  // namespace
}  // namespace vornik::playback::testing
