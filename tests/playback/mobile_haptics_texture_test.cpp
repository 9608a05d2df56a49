/*
 * Feeds a texture player lists of finger positions and compares the log lines and phone calls they
 * cause with an exact expected stream. The calls of one case share one player, because each result
 * depends on where the finger was before and which way it moved. MakeFixture swaps the loaded
 * samples for hand-written ones and empties the stream, so it has to run before a case's first
 * call. Further tests use the same stream for positions given as fractions and for stretches that
 * reach the start of the array.
 */
#include "playback/mobile_haptics_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/playback/player_fixture.h"

namespace vornik::playback::testing {
namespace {

using Events = std::vector<std::string>;

// One texture call and what it must produce, in order.
struct Call {
    float distance;
    // An empty list is a check too: TakeEvents must then come back empty.
    Events expected;
    // Stays 0 unless a case switches material or tries an index that names none.
    int index = 0;
};

struct TextureCase {
    const char* name;
    std::vector<Call> calls;
};

// Timings alternate between 0 and 5 ms, so two entries make one 5 ms step; -1 means the waveform
// does not repeat.
const std::string kStretch4 = "createWaveform([0,5,0,5],[9,9,9,9],-1)";
const std::string kStretch2 = "createWaveform([0,5],[9,9],-1)";

// n counts the waveform's entries and felt lists every second one, so n = 4 goes with two values.
// The name is fixed to "tex", so a case can expect a stretch only while material 0 is selected.
Events Sent(int n, const std::string& felt, const std::string& waveform) {
    return {"info: " + std::to_string(n), "info: tex\n" + felt, waveform};
}

// The texture of four steps (L = 10) over a length of 0.02:
//   entry   0  1  2  3  4  5  6  7  8  9
//   gp      0  0  9  9  9  9  0  0  9  9
// idx = round(distance / 0.02 * 8): 0.0025 -> 1, 0.005 -> 2, 0.0075 -> 3, 0.01 -> 4, 0.0125 -> 5,
// 0.015 -> 6, 0.0175 -> 7, 0.02 -> 8. The sample under the finger is entry idx + 1.
std::vector<TextureCase> Cases() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Forwards, the waveform starts at entry idx: 0.005 gives idx 2 and entries 2 to 5, four 9s,
    // while 0.0175 gives idx 7 and entries 7 and 8, where the 0 of entry 7 goes out as 1.
    return {
        {"forwards: enter, stay, leave on a zero, enter the last step from an odd idx",
         {{0.005f, Sent(4, "9 9 ", kStretch4)},
          {0.0075f, {}},
          {0.015f, {"cancel()"}},
          {0.0175f, Sent(2, "9 ", "createWaveform([0,5],[1,9],-1)")}}},
        {"forwards onto the last step from an even idx: the scan runs off the end, silence",
         {{0.02f, {}},
          {0.02f, {}},
          {0.0175f, {}},
          {0.0125f, {"cancel()"}},
          {0.01f, Sent(2, "9 ", kStretch2)}}},
        {"a turn inside a stretch sends the stretch behind at once, without a cancel",
         {{0.005f, Sent(4, "9 9 ", kStretch4)},
          {0.01f, {}},
          {0.0075f, Sent(2, "9 ", kStretch2)},
          {0.005f, {}},
          {0.0025f, {}},
          {0.0f, {"cancel()"}}}},
        {"a turn onto a zero sample cancels nothing",
         {{0.005f, Sent(4, "9 9 ", kStretch4)}, {0.0f, {}}, {0.0f, {}}}},
        {"a repeated distance after a backward move is a turn to forwards",
         {{0.01f, Sent(2, "9 ", kStretch2)},
          {0.0075f, Sent(2, "9 ", kStretch2)},
          {0.0075f, Sent(2, "9 ", kStretch2)},
          {0.0075f, {}}}},
        {"a stretch that plays nothing still counts as entered: its zero cancels",
         {{0.02f, {}}, {0.0175f, {}}, {0.015f, {"cancel()"}}}},
        {"distances past the ends act as the ends; not-a-number is ignored",
         {{-1.0f, {}},
          {nan, {}},
          {0.005f, Sent(4, "9 9 ", kStretch4)},
          {0.5f, {}},
          {0.01f, Sent(2, "9 ", kStretch2)},
          {-0.5f, {"cancel()"}}}},
        {"a failed lookup keeps the material selected before",
         {{0.005f, Sent(4, "9 9 ", kStretch4), 0},
          {0.015f, {"cancel()"}, 7},
          {0.0175f, Sent(2, "9 ", "createWaveform([0,5],[1,9],-1)"), -1}}},
        {"the travel state survives a change of material",
         {{0.005f, Sent(4, "9 9 ", kStretch4), 0}, {0.0075f, {}, 1}, {0.015f, {"cancel()"}, 1}}},
        {"a material without texture changes nothing, not even the direction",
         {{0.01f, {}, 2}, {0.005f, Sent(4, "9 9 ", kStretch4), 0}}},
        {"no material selected yet: nothing", {{0.005f, {}, 5}, {0.005f, {}, -1}}},
    };
}

class TextureTest : public PlayerTest {
  protected:
    // Materials 0 and 1 carry the texture above (1 under another asset), 2 none at all.
    MobileHapticsTexture& MakeFixture() {
        auto& player = Make<MobileHapticsTexture>(
            {Known("tex", {.textureLength = 0.02f}), Known("tex2", {.textureLength = 0.02f}),
             Known("smooth", {.vibrationLength = 0.1f})},
            "Area");
        // The fake's default texture answers 0 at every position, so the samples the cases rely on
        // are written in here. The size check comes first because the idx table holds only for ten
        // entries.
        for (const int index : {0, 1}) {
            AMobileHapticsReader::MaterialInfos infos;
            EXPECT_TRUE(player.GetMaterialInfos(index, infos));
            EXPECT_EQ(infos.globalPattern->size(), 10u);
            // The arrays are shared with the player's records: this is the texture it plays.
            *infos.globalPattern = {0, 0, 9, 9, 9, 9, 0, 0, 9, 9};
        }
        Bridge::Initialize();  // so that every cancel reaches the phone
        // Drops what loading and the bridge's start wrote, so that the first check sees its own
        // call alone.
        TakeEvents();
        return player;
    }
};

TEST_F(TextureTest, CallSequences) {
    for (const TextureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The bridge is static and would carry its state from one case into the next; MakeFixture
        // starts it again.
        Bridge::Disconnect();
        MobileHapticsTexture& player = MakeFixture();
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const Call& call = c.calls[i];
            player.PlayTexture(call.index, call.distance);
            EXPECT_EQ(TakeEvents(), call.expected) << "call " << i << " at " << call.distance;
        }
        // One engine serves the whole loop, so each case removes its own player. Events this still
        // causes are dropped by the next MakeFixture.
        engine.Destroy(&player.object());
        engine.Tick(0);
    }
}

TEST_F(TextureTest, TheLogLinesCarryThePlayerAsContext) {
    MobileHapticsTexture& player = MakeFixture();
    capture.Clear();
    player.PlayTexture(0, 0.005f);
    ASSERT_EQ(capture.Texts(log::Level::Info).size(), 2u);
    EXPECT_EQ(capture.Entries()[0].context, "Area (MobileHapticsTexture)");
}

TEST_F(TextureTest, PlayTexture01IsPlayTextureAtThatFractionOfTheLength) {
    MobileHapticsTexture& byFraction = MakeFixture();
    // idx is eight times the fraction, so 0.375 is idx 3 and 0.875 is idx 7. The list holds turns
    // both ways, a repeated position and two values outside 0 to 1.
    const std::vector<float> fractions = {0.25f, 0.375f, 0.75f, 0.875f, 0.5f,  0.5f, 0.0f,
                                          1.0f,  0.875f, 0.5f,  0.25f,  -0.2f, 1.4f};
    std::vector<Events> expected;
    for (const float f : fractions) {
        byFraction.PlayTexture01(0, f);
        expected.push_back(TakeEvents());
    }
    // Pins one result to a known stretch, so the comparison below cannot pass with two players
    // that both stay silent.
    EXPECT_EQ(expected[0], Sent(4, "9 9 ", kStretch4));
    Bridge::Disconnect();
    MobileHapticsTexture& byDistance = MakeFixture();
    for (size_t i = 0; i < fractions.size(); ++i) {
        byDistance.PlayTexture(0, 0.02f * fractions[i]);
        EXPECT_EQ(TakeEvents(), expected[i]) << fractions[i];
    }
    // The last fraction, 1.4, left this finger at idx 8, so 0.5 (idx 4) is a turn backwards and
    // sends a stretch. Both calls share one TakeEvents, which shows that the second adds nothing.
    byFraction.PlayTexture01(9, 0.5f);   // the selected material answers for a missing one
    byDistance.PlayTexture01(2, 0.25f);  // no texture: nothing
    EXPECT_EQ(TakeEvents(), Sent(2, "9 ", kStretch2));
}

// No zero lies between the finger and entry 0, so only the start of the array can end the backward
// scan.
TEST_F(TextureTest, BackwardsAStretchRunsDownToTheStart) {
    auto& player = Make<MobileHapticsTexture>({Known("ridge", {.textureLength = 0.02f})}, "Area");
    AMobileHapticsReader::MaterialInfos infos;
    ASSERT_TRUE(player.GetMaterialInfos(0, infos));
    *infos.globalPattern = {7, 7, 8, 8, 9, 9, 0, 0, 6, 6};
    TakeEvents();
    // Amplitudes follow the direction of travel: backwards, idx 3 gives entries 3, 2, 1, 0 and idx
    // 4 gives 4, 3, 2, 1. The move to 0.02 turns the finger forwards again, so that 0.01 counts as
    // a new turn backwards.
    const std::vector<Call> calls = {
        // idx 7, forwards, odd: the stretch ends at the last entry and is played.
        {0.0175f, {"info: 2", "info: ridge\n6 ", "createWaveform([0,5],[1,6],-1)"}},
        // idx 3, backwards, odd: the scan ends at -1.
        {0.0075f, {"info: 4", "info: ridge\n8 7 ", "createWaveform([0,5,0,5],[8,8,7,7],-1)"}},
        {0.02f, {}},
        // idx 4, backwards, even: the scan ends at 0.
        {0.01f, {"info: 4", "info: ridge\n8 7 ", "createWaveform([0,5,0,5],[9,8,8,7],-1)"}},
    };
    for (const Call& call : calls) {
        player.PlayTexture(0, call.distance);
        EXPECT_EQ(TakeEvents(), call.expected) << call.distance;
    }
}

}  // namespace
}  // namespace vornik::playback::testing
