/*
 * Tests a hidden-object game driven by simulated presses on a zone and on an object inside it.
 * Sliding in the zone turns the finger's distance from the object into a position from 0 to 1,
 * which the haptics player renders as stripes. Pressing the object starts a find that lasts as
 * long as its animation, after which the object reports and the zone places it anew. The fixture
 * wires these parts together and counts presses and reports, and the tests then detach or disable
 * one part at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demos/interaction/object_to_find.h"
#include "demos/interaction/object_zone.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/engine/random.h"
#include "playback/mobile_haptics_texture.h"
#include "tests/demos/interaction/haptics_page_fixture.h"

namespace vornik::demos::testing {
namespace {

constexpr float kClipLength = 0.5f;  // seconds: 30 frames of the fixture

// An 800 × 400 zone in the middle of the screen (its smaller side 400 pixels) with a 100 × 100
// object anchored at its centre and placed at (200, 50), both taking presses. The zone plays
// StripedTexture(), so a distance of d pixels from the object is felt as stripe floor(d / 40).
class FindTheObjectTest : public HapticsPageTest {
  protected:
    FindTheObjectTest() {
        zoneRect = &AddImageRect("Zone", {800, 400});
        // A child of the zone, so its position is relative to the zone's centre. That centre is at
        // (540, 960) on the screen, which puts the object at (740, 1010).
        objectRect = &AddImageRect("Object", {100, 100}, {200, 50}, &zoneRect->object());
        animation = &objectRect->object().AddComponent<animation::Animation>();
        auto clip = std::make_shared<animation::AnimationClip>();
        clip->name = "found";
        clip->length = kClipLength;
        animation->clip = clip;
        object = &objectRect->object().AddComponent<ObjectToFind>();
        zone = &zoneRect->object().AddComponent<ObjectZone>();
        zone->SetHandler(&player);
        zone->SetObjectToFind(object);
        object->onPointerDown.Subscribe([this] { ++buttonPresses; });
        // Stores what Found() says at the moment of the report, so a test can check both how often
        // it is raised and that the object still counts as found then.
        object->OnAnimationPlayed().Subscribe(
            [this] { reportsWhileFound.push_back(object->Found()); });
    }

    // Read afresh on each call, because a find moves the object.
    glm::vec2 Pivot() const { return CenterOf(*objectRect); }
    // Presses the object, then runs frames until the find is over; false if it never ends.
    bool Find() {
        Press(Pivot());
        Release();
        // The limit is twice the clip's 30 frames, so a find that never ends fails the test
        // instead of hanging it.
        for (int frame = 0; frame < 60 && object->Found(); ++frame) {
            Step();
        }
        return !object->Found();
    }

    // Initialised where it is declared, before the constructor's body runs, which therefore can
    // hand its address to the zone.
    playback::MobileHapticsTexture& player =
        AddPlayer<playback::MobileHapticsTexture>({Material("sand", StripedTexture())});
    ui::RectTransform* zoneRect = nullptr;
    ui::RectTransform* objectRect = nullptr;
    animation::Animation* animation = nullptr;
    ObjectToFind* object = nullptr;
    ObjectZone* zone = nullptr;
    int buttonPresses = 0;
    std::vector<bool> reportsWhileFound;
};

TEST(ObjectZonePosition, DistanceOverTheSmallerSideClamped) {
    struct Case {
        const char* what;
        glm::vec2 finger, pivot, zone;
        float position01;
    };
    const Case cases[] = {
        {"on the pivot", {640, 1010}, {640, 1010}, {800, 400}, 0.0f},
        {"100 pixels in an 800 x 400 zone", {540, 1010}, {640, 1010}, {800, 400}, 0.25f},
        {"the smaller side is the width too", {640, 910}, {640, 1010}, {400, 800}, 0.25f},
        {"diagonal distance", {670, 1050}, {640, 1010}, {100, 300}, 0.5f},
        {"one side away", {640, 1410}, {640, 1010}, {800, 400}, 1.0f},
        {"further away still 1", {0, 0}, {640, 1010}, {800, 400}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Divides the distance by the zone's smaller side and caps it at 1. For the diagonal case,
        // offsets of 30 and 40 make 50 pixels, and 50 / 100 = 0.5.
        EXPECT_FLOAT_EQ(ObjectZone::FindPosition01(c.finger, c.pivot, c.zone), c.position01);
    }
}

TEST_F(FindTheObjectTest, SlidingFeelsTheDistanceToTheObjectEvenPastTheZone) {
    const glm::vec2 pivot = Pivot();
    ASSERT_EQ(pivot, glm::vec2(740, 1010));
    // 100 pixels fall in stripe floor(100 / 40) = 2. The odd stripes met below are the silent
    // ones: 140 pixels is stripe 3 and 300 is stripe 7.
    Press(pivot - glm::vec2(100, 0));  // 0.25: played at once, no travel needed
    EXPECT_EQ(TakeWaves(), std::vector<std::string>{"stripe 2"});
    EXPECT_TRUE(zone->IsHeld());
    Move(pivot - glm::vec2(140, 0));  // 0.35, silent: the stretch is cancelled
    Move(pivot - glm::vec2(180, 0));  // 0.45
    EXPECT_EQ(TakePlayed(), (std::vector<std::string>{"cancel", "stripe 4"}));
    // The zone's top edge is at y = 1160 and the finger goes to 1310, yet the press still belongs
    // to the zone.
    Move(pivot + glm::vec2(0, 300));  // above the zone's top edge: 0.75, silent
    Move(pivot + glm::vec2(0, 340));  // 0.85
    EXPECT_EQ(TakePlayed(), (std::vector<std::string>{"cancel", "stripe 8"}));

    Move(pivot);  // sliding over the object does not find it
    Release();
    EXPECT_FALSE(object->Found());
    EXPECT_EQ(buttonPresses, 0);
}

TEST_F(FindTheObjectTest, APressOnTheObjectFindsItAndASecondOneDuringTheAnimationDoesNothing) {
    Press(Pivot());
    EXPECT_FALSE(zone->IsHeld()) << "the object takes the press, not the zone behind it";
    EXPECT_TRUE(object->Found());
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(buttonPresses, 1);
    Release();

    // The press and the release above took one frame each.
    int frames = 2;
    Step(10);
    frames += 10;
    Press(Pivot());
    Release();
    frames += 2;
    EXPECT_EQ(buttonPresses, 1) << "not even the button's press event";
    // A clip restarted by the second press would end more than ten frames later, well outside the
    // tolerance of 2 below.
    while (object->Found() && frames < 60) {
        Step();
        ++frames;
    }
    // Ends with the clip started by the first press, not restarted by the second.
    EXPECT_NEAR(frames, kClipLength / vornik::testing::kUiFrame, 2);
    EXPECT_EQ(reportsWhileFound, std::vector<bool>{true}) << "reported once, while still found";
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(FindTheObjectTest, EachFindPlacesTheObjectAnewInsideTheZone) {
    engine.random().Seed(2024);
    // A second generator with the same seed foretells the places. This works only while a find
    // draws exactly two numbers from the engine's generator, x and then y.
    engine::Random expected(2024);
    std::set<std::pair<float, float>> places;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int find = 0; find < 40; ++find) {
        SCOPED_TRACE(find);
        ASSERT_TRUE(Find());
        const glm::vec2 at = objectRect->anchoredPosition();
        // x is drawn before y, each over [object / 2 - zone / 2, zone / 2 - object / 2].
        const float x = expected.Range(-350.0f, 350.0f);
        // The limit is half the zone's height less half the object's: 200 - 50 = 150. For x it is
        // 400 - 50 = 350.
        const float y = expected.Range(-150.0f, 150.0f);
        EXPECT_EQ(at, glm::vec2(x, y));
        EXPECT_TRUE(zoneRect->WorldRect().Contains(objectRect->WorldRect().min()));
        // Half a pixel is taken off so that a corner lying on the zone's far edge, or rounded just
        // past it, does not fail.
        EXPECT_TRUE(zoneRect->WorldRect().Contains(objectRect->WorldRect().max() - 0.5f));
        places.insert({at.x, at.y});
        minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y), maxY = std::max(maxY, at.y);
    }
    EXPECT_EQ(places.size(), 40u);
    // The places must spread over more than half of the range, which is 700 wide and 300 high.
    EXPECT_GT(maxX - minX, 350.0f);
    EXPECT_GT(maxY - minY, 150.0f);
    EXPECT_EQ(buttonPresses, 40);
}

TEST_F(FindTheObjectTest, AZoneDisabledDuringTheAnimationLeavesTheObjectWhereItIs) {
    Press(Pivot());
    Release();
    // The object's animation runs on and is still reported. Only the move that the zone would make
    // is left out.
    zone->SetEnabled(false);
    for (int frame = 0; frame < 60 && object->Found(); ++frame) {
        Step();
    }
    EXPECT_FALSE(object->Found());
    EXPECT_EQ(reportsWhileFound.size(), 1u);
    EXPECT_EQ(objectRect->anchoredPosition(), glm::vec2(200, 50));

    zone->SetEnabled(true);
    // Enabling the zone again does not make up for the missed move. It takes a new find to place
    // the object.
    ASSERT_TRUE(Find());
    EXPECT_NE(objectRect->anchoredPosition(), glm::vec2(200, 50));
}

TEST_F(FindTheObjectTest, AnObjectWithoutAClipIsFoundOnlyUntilItsNextFrame) {
    animation->clip = nullptr;
    // Press runs a frame itself, so the find has already ended when it returns, with its report
    // raised and the object moved.
    Press(Pivot());
    EXPECT_FALSE(object->Found());
    EXPECT_EQ(reportsWhileFound, std::vector<bool>{true});
    EXPECT_NE(objectRect->anchoredPosition(), glm::vec2(200, 50));
}

TEST_F(FindTheObjectTest, AZoneWithoutObjectPlaysNothing) {
    zone->SetObjectToFind(nullptr);
    // With an object set, these two positions, 0.25 and 0.45, would play stripes 2 and 4.
    Press(Pivot() - glm::vec2(100, 0));
    Move(Pivot() - glm::vec2(180, 0));
    Release();
    EXPECT_TRUE(TakePlayed().empty());
    // The object does not depend on the zone: it can still be pressed and its find still ends.
    ASSERT_TRUE(Find());
    EXPECT_EQ(objectRect->anchoredPosition(), glm::vec2(200, 50)) << "nobody re-places it";
}

}  // namespace
}  // namespace vornik::demos::testing
