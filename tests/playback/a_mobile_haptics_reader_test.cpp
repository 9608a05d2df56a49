/*
 * Exercises how a haptics player turns its list of material assets into records of sampled
 * amplitude and time arrays, using a fake renderer that notes which materials and curve positions
 * it was asked for. A player loads its list when it is created, so a test prepares its assets
 * first, makes the player, and then compares the records, the captured log and the renderer's
 * notes. The tests cover the sampling arithmetic, the index lookups and the ways a load can go
 * wrong. The same fake and log capture serve every player made within one test, so counts and ids
 * run on from one player to the next.
 */
#include "playback/a_mobile_haptics_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/haptic_renderer/brask_wrapper.h"
#include "playback/mobile_haptics_vibration.h"
#include "tests/playback/player_fixture.h"

namespace vornik::playback::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Infos = AMobileHapticsReader::MaterialInfos;

// Adds two shorthands to the player fixture, which supplies the engine, the fake renderer and the
// log capture used below.
class ReaderTest : public PlayerTest {
  protected:
    // A missing record fails the test but still returns, because the fatal ASSERT macros cannot be
    // used in a function that returns a value. Callers that follow the array pointers therefore
    // rely on the index being a loaded one.
    Infos Loaded(const AMobileHapticsReader& player, int index) {
        Infos infos;
        EXPECT_TRUE(player.GetMaterialInfos(index, infos)) << "index " << index;
        return infos;
    }
    std::vector<float> Positions(const std::vector<Query>& queries) {
        std::vector<float> positions;
        for (const Query& query : queries) {
            positions.push_back(query.position);
        }
        return positions;
    }
};

// An array holds one pair of entries per 5 ms step plus one extra pair. For 0.0125 the quotient
// 2.5 rounds to the even 2, giving 2 * 2 + 2 = 6 entries; for 0.0175 the quotient 3.5 rounds to 4,
// giving 10.
TEST_F(ReaderTest, ArraySizesAndQueryPositionsFollowTheLengths) {
    struct Case {
        float length;
        size_t entries;  // 2 * round(length / 0.005) + 2, ties to even
    };
    for (const Case c :
         {Case{0.0f, 2}, Case{1.0f, 402}, Case{0.0125f, 6}, Case{0.0175f, 10}, Case{0.005f, 4}}) {
        SCOPED_TRACE(c.length);
        // The fake keeps its notes across loop passes, and making the player already runs the
        // queries, so both lists must be emptied before that.
        renderer.vibrationQueries.clear();
        renderer.textureQueries.clear();
        auto& player = Make<MobileHapticsVibration>(
            {Known("m" + std::to_string(c.length),
                   {.vibrationLength = c.length, .textureLength = c.length})});
        const Infos infos = Loaded(player, 0);
        EXPECT_EQ(infos.vibrationLength, c.length);
        EXPECT_EQ(infos.textureLength, c.length);
        // The sizes are asserted, not just expected, because the loop below indexes the arrays up
        // to this count.
        ASSERT_EQ(infos.pattern->size(), c.entries);
        ASSERT_EQ(infos.timePattern->size(), c.entries);
        ASSERT_EQ(infos.globalPattern->size(), c.entries);
        for (size_t i = 0; i < c.entries; ++i) {
            // The two times of a pair are 0 and 5, so a pair spans one 5 ms step whatever its
            // amplitude.
            EXPECT_EQ((*infos.timePattern)[i], i % 2 == 0 ? 0 : 5) << i;
        }
        // Pair k reads the curve at max(k - 1, 0) steps: twice at 0, never at the full length.
        std::vector<float> expected;
        for (size_t k = 0; k < c.entries / 2; ++k) {
            // The positions are compared exactly, so they are computed as step number times 0.005f
            // and not by adding up steps, which would gather rounding errors.
            expected.push_back(static_cast<float>(k == 0 ? 0 : k - 1) * 0.005f);
        }
        EXPECT_THAT(Positions(renderer.vibrationQueries), ElementsAreArray(expected));
        EXPECT_THAT(Positions(renderer.textureQueries), ElementsAreArray(expected));
        if (c.length == 1.0f) {
            // One second: 201 queries, the last at 0.995, none at 1.
            ASSERT_EQ(renderer.vibrationQueries.size(), 201u);
            EXPECT_FLOAT_EQ(renderer.vibrationQueries.back().position, 0.995f);
        }
    }
}

TEST_F(ReaderTest, EachPairHoldsTheCurveOneStepEarlierThanItsPosition) {
    // The curve rises one per step, so each pair shows which step it was read at.
    auto& player = Make<MobileHapticsVibration>({Known(
        "ramp", {.vibrationLength = 0.02f,
                 .textureLength = 0.01f,
                 .vibration = [](float t) { return std::round(t / 0.005f) / 255.0f; },
                 .texture = [](float t) { return (10 + std::round(t / 0.005f)) / 255.0f; }})});
    const Infos infos = Loaded(player, 0);
    // A length of 0.02 makes 4 steps and so 5 pairs, read at steps 0, 0, 1, 2 and 3. The curve's
    // value at step 4, the full length, never shows up.
    EXPECT_THAT(*infos.pattern, ElementsAre(0, 0, 0, 0, 1, 1, 2, 2, 3, 3));
    // The texture curve has its own length: 0.01 makes 2 steps and 3 pairs, read at steps 0, 0 and
    // 1, which is 10, 10 and 11 with the curve's offset.
    EXPECT_THAT(*infos.globalPattern, ElementsAre(10, 10, 10, 10, 11, 11));
    EXPECT_EQ(infos.id, FakeRenderer::kFirstId);
    EXPECT_EQ(infos.material->name, "ramp");
}

TEST_F(ReaderTest, AmplitudesRoundTiesToEvenWithoutClamping) {
    struct Case {
        float amplitude;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{0.5f, 128}, Case{0.3f, 76}, Case{1.2f, 306}, Case{0.0f, 0},
                         Case{1.0f, 255}, Case{-0.1f, -26}, Case{nan, 0}, Case{1e20f, INT32_MAX}}) {
        SCOPED_TRACE(c.amplitude);
        auto& player = Make<MobileHapticsVibration>(
            {Known("a" + std::to_string(c.amplitude),
                   {.vibrationLength = 0,
                    .vibration = [a = c.amplitude](float) { return a; },
                    .texture = [a = c.amplitude](float) { return a; }})});
        const Infos infos = Loaded(player, 0);
        // A zero length still leaves one pair, enough to show the converted amplitude.
        EXPECT_THAT(*infos.pattern, ElementsAre(c.expected, c.expected));
        EXPECT_THAT(*infos.globalPattern, ElementsAre(c.expected, c.expected));
    }
}

// A null entry is skipped and takes up no record, so B, third in the list, ends up at index 1 and
// nothing is left at index 2. Callers must not assume that a list position equals a record index.
TEST_F(ReaderTest, AnAbsentEntryWarnsAndShiftsTheLaterRecords) {
    const TextAssetRef a = Known("A", {});
    const TextAssetRef b = Known("B", {});
    auto& player = Make<MobileHapticsVibration>({a, nullptr, b}, "Buttons");
    // Entries of all levels are counted, so the single warning is also the only thing logged.
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, log::Level::Warning);
    EXPECT_EQ(capture.Entries()[0].text, "Null material");
    EXPECT_EQ(capture.Entries()[0].context, "Buttons (MobileHapticsVibration)");
    EXPECT_EQ(renderer.added, (std::vector<std::string>{"A", "B"}));

    EXPECT_EQ(Loaded(player, 0).material, a);
    EXPECT_EQ(Loaded(player, 1).material, b);
    Infos infos;
    EXPECT_FALSE(player.GetMaterialInfos(2, infos));
    EXPECT_FALSE(player.GetMaterialInfos(3, infos));
    // The odd starting value shows that the lookup writes its result: 1 when the asset is found,
    // and -1 when it is not.
    int32_t index = 7;
    EXPECT_TRUE(player.GetIndexFromTextAsset(b, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(player.GetIndexFromTextAsset(nullptr, index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(player.GetIndexFromTextAsset(Asset("A"), index)) << "same bytes, other asset";
}

// Records are made per list entry, each with an id of its own, while the lookup by asset can give
// only one index and gives the later one.
TEST_F(ReaderTest, AnAssetListedTwiceLoadsTwiceAndTheLastPositionWins) {
    const TextAssetRef a = Known("A", {});
    auto& player = Make<MobileHapticsVibration>({a, a});
    EXPECT_EQ(renderer.added, (std::vector<std::string>{"A", "A"}));
    EXPECT_NE(Loaded(player, 0).id, Loaded(player, 1).id);
    int32_t index = -1;
    EXPECT_TRUE(player.GetIndexFromTextAsset(a, index));
    EXPECT_EQ(index, 1);
}

// Unlike a null entry, which is skipped, a material the renderer rejects stops the loading for
// good. What was loaded before it stays usable, and nothing after it gets a record.
TEST_F(ReaderTest, ARejectedMaterialIsReportedAndEndsTheLoading) {
    const TextAssetRef a = Known("A", {});
    const TextAssetRef b = Known("B", {});
    auto& player = Make<MobileHapticsVibration>({a, Asset("C"), b}, "Buttons");
    EXPECT_EQ(renderer.added, (std::vector<std::string>{"A", "C"})) << "B is never offered";
    ASSERT_EQ(capture.Entries().size(), 2u);
    // The renderer's reason, naming the material, then the error itself.
    EXPECT_EQ(capture.Entries()[0].level, log::Level::Error);
    EXPECT_EQ(capture.Entries()[0].text, "Corrupted material: C: not a material I know: C");
    EXPECT_EQ(capture.Entries()[0].context, "Buttons (MobileHapticsVibration)");
    EXPECT_EQ(capture.Entries()[1].level, log::Level::Error);
    EXPECT_EQ(capture.Entries()[1].text, "Corrupted material");
    EXPECT_EQ(capture.Entries()[1].context, "Buttons (MobileHapticsVibration)");
    EXPECT_EQ(Loaded(player, 0).material, a);
    Infos infos;
    EXPECT_FALSE(player.GetMaterialInfos(1, infos));
    EXPECT_FALSE(player.GetMaterialInfos(2, infos));
    // The player stays in the scene and keeps serving what it loaded.
    engine.Tick(1.0f / 60);
    EXPECT_EQ(Loaded(player, 0).material, a);
}

// The library's absence is the one error: no material is to blame for it.
TEST_F(ReaderTest, WithoutTheRendererLibraryOnlyItsAbsenceIsReported) {
    // The value is copied into a string before the variable is changed, because setenv may
    // invalidate the pointer that getenv returned.
    const char* setting = std::getenv("BRASK2_LIBRARY");
    const std::optional<std::string> saved =
        setting != nullptr ? std::optional<std::string>(setting) : std::nullopt;
    haptic_renderer::BraskWrapper::ResetForTests();  // the fake is gone: the library is looked for
    ::setenv("BRASK2_LIBRARY", "/nonexistent/libBrask2.so", 1);
    Make<MobileHapticsVibration>({Asset("A"), Asset("B")}, "Buttons");
    Make<MobileHapticsVibration>({Asset("C")}, "Sliders");
    engine.Tick(1.0f / 60);
    // A variable that was not set must be removed again, since setting it to an empty text would
    // be a different state for later tests.
    if (saved) {
        ::setenv("BRASK2_LIBRARY", saved->c_str(), 1);
    } else {
        ::unsetenv("BRASK2_LIBRARY");
    }
    // The reset forgets the failed library search. It has to come before the fake is put back,
    // because a reset drops the installed fake as well.
    haptic_renderer::BraskWrapper::ResetForTests();
    haptic_renderer::BraskWrapper::SetBackendForTests(&renderer);

    const std::vector<std::string> errors = capture.Texts(log::Level::Error);
    // Three materials in two players and one tick still give one error, so the report is made once
    // and not per material or per player.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("/nonexistent/libBrask2.so"), std::string::npos) << errors[0];
    EXPECT_TRUE(renderer.added.empty());
}

TEST_F(ReaderTest, LookupsOutsideTheListOrBeforeLoadingGiveTheEmptyRecord) {
    const TextAssetRef a = Known("A", {.vibrationLength = 0.01f});
    MobileHapticsVibration* waiting = nullptr;
    {
        // While the scope is open the new component has not loaded yet, which leaves time to set
        // its materials. Closing the scope completes the creation, and the record exists right
        // after it.
        engine::Engine::BuildScope scope(engine);
        waiting = &engine.CreateObject("Later").AddComponent<MobileHapticsVibration>();
        waiting->SetMaterials({a});
        Infos infos;
        int32_t index = 0;
        EXPECT_FALSE(waiting->GetMaterialInfos(0, infos)) << "not loaded before its creation";
        EXPECT_FALSE(waiting->GetIndexFromTextAsset(a, index));
        EXPECT_TRUE(renderer.added.empty());
    }
    Loaded(*waiting, 0);

    auto& player = Make<MobileHapticsVibration>({a});
    auto& empty = Make<MobileHapticsVibration>({});
    Infos infos = Loaded(player, 0);
    // With one record loaded, -1 and 1 are the nearest indices outside the list, and the two
    // extremes would expose any overflow in the range check.
    for (const int index : {-1, 1, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(player.GetMaterialInfos(index, infos)) << index;
        EXPECT_EQ(infos.id, 0);
        EXPECT_EQ(infos.material, nullptr);
        EXPECT_EQ(infos.vibrationLength, 0);
        EXPECT_EQ(infos.pattern, nullptr);
        EXPECT_EQ(infos.timePattern, nullptr);
        EXPECT_EQ(infos.globalPattern, nullptr);
        // The record is filled again so that the next pass proves a failed lookup clears what the
        // caller passed in.
        infos = Loaded(player, 0);
    }
    EXPECT_FALSE(empty.GetMaterialInfos(0, infos));
}

// A record holds its arrays by pointer, so a write through one copy is seen by each later lookup.
// Code that wants to change a pattern for itself has to copy the array first.
TEST_F(ReaderTest, CopiesOfARecordShareItsArrays) {
    auto& player = Make<MobileHapticsVibration>({Known("A", {.vibrationLength = 0.01f})});
    const Infos first = Loaded(player, 0);
    (*first.pattern)[3] = 99;
    (*first.globalPattern)[0] = 42;
    EXPECT_EQ((*Loaded(player, 0).pattern)[3], 99);
    EXPECT_EQ((*Loaded(player, 0).globalPattern)[0], 42);
}

// Negative, infinite and not-a-number lengths have no step count. 1e9 is finite, but at 5 ms a
// step it would ask for about 400 billion entries.
TEST_F(ReaderTest, LengthsThatCannotSizeAnArrayCountAsZeroWithAWarning) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<TextAssetRef> list;
    for (const float bad : {-0.01f, -inf, inf, nan, 1e9f}) {
        list.push_back(
            Known("bad" + std::to_string(list.size()), {.vibrationLength = bad,
                                                        .textureLength = 0.01f,
                                                        .vibration = [](float) { return 1.0f; }}));
    }
    list.push_back(Known("fine", {.vibrationLength = 0.01f}));
    auto& player = Make<MobileHapticsVibration>(list, "Odd");
    // The loop stops one short of the end, because the last material is the good one.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const Infos infos = Loaded(player, static_cast<int>(i));
        EXPECT_EQ(infos.vibrationLength, 0.0f);
        // The curve is 1 everywhere, so the one pair left by a length of 0 reads 255 twice.
        EXPECT_THAT(*infos.pattern, ElementsAre(255, 255));
        EXPECT_EQ(infos.globalPattern->size(), 6u) << "the other curve is untouched";
    }
    EXPECT_EQ(Loaded(player, 5).pattern->size(), 6u) << "later materials still load";
    const auto warnings = capture.Texts(log::Level::Warning);
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_EQ(warnings[0], "Length out of range, taken as 0: vibration length -0.01 of bad0");
    EXPECT_EQ(warnings[3], "Length out of range, taken as 0: vibration length nan of bad3");
    EXPECT_EQ(capture.Entries()[0].context, "Odd (MobileHapticsVibration)");
}

TEST_F(ReaderTest, CancelHapticStopsTheVibrator) {
    auto& player = Make<MobileHapticsVibration>({Known("A", {.vibrationLength = 0.005f})});
    player.CancelHaptic();  // before any vibration the bridge has no vibrator yet: nothing
    EXPECT_TRUE(TakeEvents().empty());
    player.PlayVibration(0);
    // Taking the events also empties the list, so the last check sees the cancel alone and not the
    // calls made by playing.
    TakeEvents();
    player.CancelHaptic();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"cancel()"}));
}

// Copying a player carries over its material list but not its records, which the copy loads for
// itself. The null entry is therefore warned about twice, once per player, and the copy's only
// record gets the id after the original's.
TEST_F(ReaderTest, AnInstantiatedCopyLoadsItsOwnRecordsOnce) {
    const TextAssetRef a = Known("A", {});
    auto& player = Make<MobileHapticsVibration>({a, nullptr});
    auto& copy = *engine.Instantiate(player.object()).GetComponent<MobileHapticsVibration>();
    EXPECT_EQ(copy.Materials().size(), 2u);
    EXPECT_EQ(renderer.added.size(), 2u);
    EXPECT_EQ(capture.Texts(log::Level::Warning).size(), 2u);
    Infos infos;
    EXPECT_TRUE(copy.GetMaterialInfos(0, infos));
    EXPECT_EQ(infos.id, FakeRenderer::kFirstId + 1);
    EXPECT_FALSE(copy.GetMaterialInfos(1, infos)) << "one record, not the original's as well";
}

}  // namespace
}  // namespace vornik::playback::testing
