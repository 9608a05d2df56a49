/*
 * Checks clip playback on two levels: a bare ClipPlayhead advanced by hand, and an Animation
 * component in an engine moved on by Tick. The playhead tests look at the events passed and the
 * time reached, the component tests at isPlaying, the scale written by a curve and the events
 * handed to an invoker. Position carries over from one step to the next, so the steps of a test
 * build on each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/animation/animation_events.h"
#include "platform/animation/clip_playhead.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace vornik::animation {
namespace {

std::vector<std::string> Names(const std::vector<const AnimationEvent*>& events) {
    std::vector<std::string> names;
    for (const AnimationEvent* event : events) {
        names.push_back(event->functionName);
    }
    return names;
}

struct PlayheadCase {
    const char* name;
    float length;
    bool loop;
    std::vector<float> steps;
    std::vector<std::vector<std::string>> expected;  // per step
};

// Events at 0 ("start"), 0.5 ("middle") and 1 ("end") of a clip.
TEST(ClipPlayheadTest, EventsPassedPerStep) {
    // In the loop case the second step lands on 1 and wraps, so "end" and "start" come together.
    // The next goes from 0 to 0.25 and passes nothing, and the last covers 0.25 to 1.25, meeting
    // all three. An event at 0 goes out with the first step, even one of zero length.
    const PlayheadCase cases[] = {
        {"once", 1, false, {0.25f, 0.25f, 0.5f, 0.5f}, {{"start"}, {"middle"}, {"end"}, {}}},
        {"once in one big step", 1, false, {5}, {{"start", "middle", "end"}}},
        {"loop",
         1,
         true,
         {0.5f, 0.5f, 0.25f, 1.0f},
         {{"start", "middle"}, {"end", "start"}, {}, {"middle", "end", "start"}}},
        {"zero steps", 1, false, {0, 0}, {{"start"}, {}}},
        {"no length", 0, true, {0.5f, 0.5f}, {{"start"}, {}}},
    };
    for (const PlayheadCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationClip clip;
        clip.length = c.length;
        clip.loop = c.loop;
        // Listed from last to first, yet they must come out in time order.
        clip.events = {{1.0f, "end", {}}, {0.5f, "middle", {}}, {0.0f, "start", {}}};
        ClipPlayhead playhead;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            std::vector<const AnimationEvent*> passed;
            playhead.Advance(clip, c.steps[i], passed);
            EXPECT_EQ(Names(passed), c.expected[i]) << "step " << i;
        }
    }
}

TEST(ClipPlayheadTest, HugeStepOverAShortLoopStaysBounded) {
    AnimationClip clip;
    clip.length = 0.001f;
    clip.loop = true;
    clip.events = {{0.0005f, "tick", {}}};
    ClipPlayhead playhead;
    std::vector<const AnimationEvent*> passed;
    // This step spans about 1e12 rounds of the loop; reporting an event for each would exhaust
    // time and memory.
    playhead.Advance(clip, 1e9f, passed);
    EXPECT_LE(passed.size(), 17u);
    EXPECT_GE(playhead.time(), 0.0f);
    EXPECT_LT(playhead.time(), clip.length);
}

class AnimationTest : public ::testing::Test {
  protected:
    // Declared before the engine, so it is built first, destroyed last and covers the engine's
    // whole life.
    log::Capture capture;
    engine::Engine engine;
};

TEST_F(AnimationTest, PlaysUntilTheClipsLengthHasPassed) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Found";
    clip->length = 0.5f;
    // The scale goes from 1 to 2 in 0.5 s, so 0.25 s gives 1.5.
    clip->curves.push_back({"", TransformProperty::Scale, {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}}});
    auto& object = engine.CreateObject("Object");
    auto& animation = object.AddComponent<Animation>();
    animation.clip = clip;
    EXPECT_FALSE(animation.isPlaying());
    ASSERT_TRUE(animation.Play());
    EXPECT_TRUE(animation.isPlaying());
    engine.Tick(0.25f);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 1.5f);
    engine.Tick(0.25f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 2.0f);

    // Again from the start; disabling pauses it.
    animation.Play();
    engine.Tick(0.125f);
    animation.SetEnabled(false);
    // This second does not count: the clip stays at 0.125 s with scale 1.25, and 0.375 s more
    // completes it.
    engine.Tick(1.0f);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 1.25f);
    animation.SetEnabled(true);
    engine.Tick(0.375f);
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationTest, WithoutClipNothingPlays) {
    auto& animation = engine.CreateObject("Object").AddComponent<Animation>();
    EXPECT_FALSE(animation.Play());
    EXPECT_FALSE(animation.isPlaying());
    engine.Tick(0.1f);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AnimationTest, LoopingClipPlaysUntilStoppedAndSendsItsEvents) {
    std::vector<std::string> calls;
    engine.Service<AnimationEvents>().SetInvoker(
        [&](engine::SceneObject&, const AnimationEvent& event) {
            calls.push_back(event.functionName);
            return true;
        });
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    clip->loop = true;
    clip->events = {{0.25f, "Blink", {}}};
    auto& object = engine.CreateObject("Object");
    // Kept inactive until the clip and the flag are set, because activation is what starts
    // playback here; Play is never called.
    object.SetActive(false);
    auto& animation = object.AddComponent<Animation>();
    animation.clip = clip;
    animation.playAutomatically = true;
    object.SetActive(true);
    engine.Tick(0.5f);
    engine.Tick(0.5f);
    EXPECT_TRUE(animation.isPlaying());
    // Each tick is one full round and passes 0.25 s once.
    EXPECT_EQ(calls.size(), 2u);
    animation.Stop();
    engine.Tick(0.5f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace vornik::animation
