// How the engine runs routines for its components: when steps happen within the frame, and
// what ends them.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/log/log.h"
#include "tests/platform/engine/probe.h"

namespace vornik::engine {
namespace {

using testing::kFrame;
using testing::Probe;
using testing::Trace;

// Runs without end, so whatever stops it must come from outside. The name is taken by value
// because the coroutine has to own it across suspensions; the trace is only referenced and must
// outlive the routine.
Routine Steps(Trace& trace, std::string name) {
    for (int step = 0;; ++step) {
        trace.push_back(name + " step " + std::to_string(step));
        co_await NextFrame{};
    }
}

// Records the frame number at three points, which shows that waiting for the end of the frame
// resumes in the same frame and not in the next.
Routine Waits(Trace& trace, Engine& engine, float seconds) {
    trace.push_back("waiting from frame " + std::to_string(engine.time().frameCount()));
    co_await WaitSeconds{seconds};
    trace.push_back("resumed in frame " + std::to_string(engine.time().frameCount()));
    co_await EndOfFrame{};
    trace.push_back("end of frame " + std::to_string(engine.time().frameCount()));
}

Routine Throws(Trace& trace) {
    trace.push_back("before");
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
}

class EngineRoutineTest : public ::testing::Test {
  protected:
    log::Capture capture;
    Trace trace;  // outlives the engine, whose end still calls OnDisable and OnDestroy
    Engine engine;
    SceneObject& object = engine.CreateObject("runner");
    Probe& probe = object.AddComponent<Probe>(trace);

    // Spends frame 1 on the probe's start-up and throws its trace away, so tests begin with a
    // running probe and an empty trace. Frame numbers in the tests count this frame.
    void SetUp() override {
        probe.recordUpdates = true;
        engine.Tick(kFrame);
        trace.clear();
    }
    Trace Take() { return std::exchange(trace, {}); }
};

TEST_F(EngineRoutineTest, FirstStepAtOnceThenAfterEachFramesUpdate) {
    probe.StartRoutine(Steps(trace, "r"));
    EXPECT_EQ(Take(), Trace{"r step 0"});
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Trace{"runner.Update", "r step 1"}));
    EXPECT_EQ(engine.routines().Count(), 1u);
}

TEST_F(EngineRoutineTest, WaitSecondsResumesOnTheFirstFrameAtItsDeadline) {
    // Frames of 0.25 s after one of 1/60 s: waiting 0.4 s from frame 2 (time 0.27) is due at
    // 0.67, which frame 3 (0.52) has not reached and frame 4 (0.77) has.
    probe.recordUpdates = false;
    engine.Tick(0.25f);
    Take();
    probe.StartRoutine(Waits(trace, engine, 0.4f));
    engine.Tick(0.25f);
    engine.Tick(0.25f);
    // Frame 5 adds nothing to the trace, because the routine ran to its end in frame 4 and was
    // dropped.
    engine.Tick(0.25f);
    EXPECT_EQ(Take(), (Trace{"waiting from frame 2", "resumed in frame 4", "end of frame 4"}));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(EngineRoutineTest, StopsOnDeactivationAndDestructionButNotOnDisabling) {
    probe.recordUpdates = false;
    const RoutineHandle handle = probe.StartRoutine(Steps(trace, "r"));
    probe.SetEnabled(false);
    engine.Tick(kFrame);
    // Disabling the component does not hold its routine back: step 1 comes after OnDisable.
    EXPECT_EQ(Take(), (Trace{"r step 0", "runner.OnDisable", "r step 1"}));
    EXPECT_TRUE(engine.routines().IsRunning(handle));

    SceneObject& child = engine.CreateObject("child", &object);
    Probe& childProbe = child.AddComponent<Probe>(trace);
    childProbe.StartRoutine(Steps(trace, "c"));
    object.SetActive(false);  // the child goes inactive with its parent
    engine.Tick(kFrame);
    EXPECT_FALSE(engine.routines().IsRunning(handle));
    EXPECT_EQ(engine.routines().Count(), 0u);
    Take();

    // Neither "r" nor "c" resumes with the object; routines stopped by deactivation are gone for
    // good. The runner's probe was disabled earlier and stays so, hence no runner.OnEnable in the
    // trace below.
    object.SetActive(true);
    childProbe.StartRoutine(Steps(trace, "again"));
    engine.Destroy(&child);
    engine.Tick(kFrame);
    EXPECT_EQ(engine.routines().Count(), 0u);
    EXPECT_EQ(Take(),
              (Trace{"child.OnEnable", "again step 0", "child.OnDisable", "child.OnDestroy"}))
        << "destroyed: no Start, no Update and no step in its last frame";
}

TEST_F(EngineRoutineTest, InactiveObjectsStartNoRoutine) {
    object.SetActive(false);
    // Calling Steps creates the coroutine but runs none of its body, so a refused start leaves no
    // "r step 0" behind. The returned handle tests false.
    EXPECT_FALSE(probe.StartRoutine(Steps(trace, "r")));
    EXPECT_TRUE(capture.Contains(log::Level::Warning,
                                 "routine not started: the object is inactive or destroyed"));
    EXPECT_TRUE(Take() == Trace{"runner.OnDisable"});
}

TEST_F(EngineRoutineTest, AThrowingStepIsLoggedWithItsComponent) {
    probe.recordUpdates = false;
    probe.StartRoutine(Throws(trace));
    probe.StartRoutine(Steps(trace, "other"));
    // The exception is raised in this frame and caught by the engine: "other" still gets its step
    // in the same frame. The second tick adds no further log entry, as the broken routine is not
    // resumed.
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Trace{"before", "other step 0", "other step 1", "other step 2"}));
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, log::Level::Error);
    EXPECT_EQ(capture.Entries()[0].text, "routine broke");
    EXPECT_EQ(capture.Entries()[0].context, "runner (Probe)");
}

TEST_F(EngineRoutineTest, StopRoutineAndStopAllRoutines) {
    probe.recordUpdates = false;
    const RoutineHandle first = probe.StartRoutine(Steps(trace, "a"));
    probe.StartRoutine(Steps(trace, "b"));
    // "a" keeps the step it made when it was started but gets no more, while "b" on the same
    // component goes on.
    probe.StopRoutine(first);
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Trace{"a step 0", "b step 0", "b step 1"}));
    probe.StopAllRoutines();
    engine.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace vornik::engine
