// Playing makes no heap allocation of the player's own: a vibration hands over the arrays built
// at loading, and a texture call inside a running stretch does nothing at all. Its own program,
// because it replaces the global operator new to count.

#include <gtest/gtest.h>

#include <cstdlib>

#include "playback/mobile_haptics_texture.h"
#include "playback/mobile_haptics_vibration.h"
#include "tests/fixtures/counting_new.h"
#include "tests/playback/player_fixture.h"

namespace vornik::playback::testing {
namespace {

template <typename Body>
std::size_t AllocationsIn(Body&& body) {
    const std::size_t before = vornik::testing::heapAllocations;
    body();
    return vornik::testing::heapAllocations - before;
}

class PlayAllocationTest : public PlayerTest {};

TEST_F(PlayAllocationTest, PlayVibrationAddsNoAllocationToTheBridgeCall) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    auto& player = Make<MobileHapticsVibration>(
        {Known("long", {.vibrationLength = 1.0f, .vibration = [](float) { return 0.5f; }})});
    AMobileHapticsReader::MaterialInfos infos;
    ASSERT_TRUE(player.GetMaterialInfos(0, infos));
    const size_t queries = renderer.QueryCount();
    // Off the phone the bridge only logs (and allocates its line); what PlayVibration costs on
    // top of that bridge call is the player's own.
    const java::ScopedJavaRuntime notOnAndroid(nullptr);
    log::Logger silent;
    const log::ScopedLogger quiet(silent);
    const auto bridgeAlone =
        AllocationsIn([&] { Bridge::Vibrate(*infos.timePattern, *infos.pattern, -1, false); });
    const auto play = AllocationsIn([&] { player.PlayVibration(0); });
    EXPECT_EQ(play, bridgeAlone);
    EXPECT_EQ(AllocationsIn([&] { player.PlayVibration(5); }), 0u) << "nothing to play";
    EXPECT_EQ(renderer.QueryCount(), queries);
}

TEST_F(PlayAllocationTest, ATextureCallInsideARunningStretchAllocatesAndSendsNothing) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    auto& player = Make<MobileHapticsTexture>(
        {Known("ridges", {.textureLength = 1.0f, .texture = [](float x) {
                              return x < 0.5f ? 0.8f : 0.0f;  // one stretch over the first half
                          }})});
    player.PlayTexture(0, 0.1f);
    const size_t calls = device.Calls().size();
    ASSERT_GT(calls, 0u) << "the stretch was sent";
    float distance = 0.1f;
    const auto inside = AllocationsIn([&] {
        for (int i = 0; i < 20; ++i) {
            distance += 0.01f;
            player.PlayTexture(0, distance);
            player.PlayTexture01(0, distance);
            player.PlayTexture(9, distance);  // a failed lookup keeps the selected material
        }
    });
    EXPECT_EQ(inside, 0u);
    EXPECT_EQ(device.Calls().size(), calls) << "no bridge call while inside the stretch";
}

}  // namespace
}  // namespace vornik::playback::testing
