// A steady frame makes no heap allocation: components update, routines wait and resume, events
// are raised. Its own program, because it replaces the global operator new to count.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "tests/fixtures/counting_new.h"

namespace vornik::engine {
namespace {

struct Beat {
    Event<int> OnBeat;
};

// Does a bit of each kind of work a frame can hold: event calls, a weak reference, a component
// lookup, an input query and three kinds of waiting routine.
class Pulse : public Component {
  public:
    int heard = 0;
    int steps = 0;
    // Points to the pulse created before this one, and is empty for the first.
    Ref<Pulse> neighbour;

  protected:
    void Awake() override { engine().Service<Beat>().OnBeat.Subscribe(this, &Pulse::Hear); }
    void Start() override {
        StartRoutine(EveryFrame());
        // At 60 frames a second 0.05 s is about three frames, so this routine spends most frames
        // waiting and is not resumed in each.
        StartRoutine(Every(0.05f));
        StartRoutine(AtEndOfFrame());
    }
    void FixedUpdate() override { ++steps; }
    void Update() override {
        // Each of the 20 pulses raises once a frame and all 20 listen, which makes 400 calls of
        // Hear per frame.
        engine().Service<Beat>().OnBeat.Raise(1);
        if (Pulse* other = neighbour.Get()) {
            other->steps += GetComponent<Pulse>() != nullptr ? 1 : 0;
        }
        // The answer is not used; the query is made so that its cost is measured too.
        engine().input().primary();
    }
    void OnDestroy() override { engine().Service<Beat>().OnBeat.Unsubscribe(this, &Pulse::Hear); }

  private:
    void Hear(int value) { heard += value; }
    Routine EveryFrame() {
        // The routines never return, so none has to be started again, with a new coroutine frame,
        // while allocations are counted.
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine Every(float seconds) {
        for (;;) {
            co_await WaitSeconds{seconds};
            ++steps;
        }
    }
    Routine AtEndOfFrame() {
        for (;;) {
            co_await EndOfFrame{};
            ++steps;
        }
    }
};

TEST(SteadyFrameTest, MakesNoHeapAllocation) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    Engine engine;
    engine.AddHook(Hook::Input, "input", [](Engine&) {});
    engine.AddHook(Hook::FixedStep, "physics", [](Engine&) {});
    engine.AddScene("steady", [](Engine& e) {
        Pulse* previous = nullptr;
        for (int i = 0; i < 20; ++i) {
            SceneObject& parent = e.CreateObject("parent");
            SceneObject& child = e.CreateObject("child", &parent);
            Pulse& pulse = child.AddComponent<Pulse>();
            pulse.neighbour = previous;
            previous = &pulse;
        }
    });
    engine.LoadScene(0);
    engine.input().PressTouch(0, {10, 10});
    // Warm-up: the load, the starts, and the first growth of every buffer.
    for (int frame = 0; frame < 10; ++frame) {
        engine.Tick(1.0f / 60);
    }
    // 20 pulses with three routines each make 60. A lower count would mean that some routine had
    // ended and the measured frames did less work.
    ASSERT_EQ(engine.routines().Count(), 60u);

    const std::size_t before = vornik::testing::heapAllocations;
    // Without this check a counter stuck at zero would make the test pass without measuring
    // anything.
    ASSERT_GT(before, 0u) << "the counting operator new is in use";
    for (int frame = 0; frame < 120; ++frame) {
        // Moves the finger a little each frame, from x 10 to 129, so that input handling has a
        // change to process.
        engine.input().MoveTouch(0, {10.0f + frame, 10});
        engine.Tick(1.0f / 60);
    }
    EXPECT_EQ(vornik::testing::heapAllocations - before, 0u);
    EXPECT_GT(engine.FindObjectOfType<Pulse>()->heard, 0);
}

}  // namespace
}  // namespace vornik::engine
