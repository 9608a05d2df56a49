#include "platform/engine/routine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/event.h"
#include "platform/log/log.h"
#include "tests/fixtures/counting_new.h"

// Counts every heap allocation of this program, for the steady-state checks at the bottom. The
// replacements are kept out of line: inlined, GCC takes the free() of memory from new for a
// mismatch.

namespace vornik::engine {
namespace {

using Trace = std::vector<std::string>;

// Adds one to a counter when the routine frame holding it is destroyed.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// Steps "name:0", "name:1", ... one per NextFrame, forever.
Routine EveryFrame(Trace* trace, std::string name, int* destroyed = nullptr) {
    int dummy = 0;
    FrameGuard guard{destroyed != nullptr ? destroyed : &dummy};
    for (int step = 0;; ++step) {
        trace->push_back(name + ":" + std::to_string(step));
        co_await NextFrame{};
    }
}

// The engine's clock with frames at 1/60 s: a frame's game time is taken from its number, so a
// test knows the exact time of every frame.
class RoutineTest : public ::testing::Test {
  protected:
    static float TimeOf(std::uint64_t frame) { return static_cast<float>(frame / 60.0); }
    float Now() const { return TimeOf(frame); }

    // Starts a routine as a component's Update would, before the frame's routine phases.
    RoutineHandle Start(Routine routine, const void* owner = nullptr) {
        return scheduler.Start(std::move(routine), owner, Now(), frame);
    }
    void ResumeFrame() { scheduler.ResumeFrame(Now(), frame); }
    void ResumeEndOfFrame() { scheduler.ResumeEndOfFrame(frame); }
    // The rest of the current frame (both routine phases), then the next frame begins.
    void FinishFrame() {
        ResumeFrame();
        ResumeEndOfFrame();
        ++frame;
    }

    // Declared before the scheduler, which outlives the test body: routines still running write
    // to them when it destroys their frames.
    Trace trace;
    int destroyed = 0;
    int stopperDestroyed = 0;
    int firstDestroyed = 0;
    int lastDestroyed = 0;
    std::uint64_t frame = 0;
    RoutineScheduler scheduler;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameWaitsForALaterFrame) {
    const RoutineHandle handle = Start(EveryFrame(&trace, "a"));
    EXPECT_EQ(trace, Trace({"a:0"}));
    EXPECT_TRUE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 1u);

    ResumeFrame();  // the frame it started in
    ResumeEndOfFrame();
    EXPECT_EQ(trace, Trace({"a:0"}));

    ++frame;
    ResumeFrame();
    ResumeFrame();  // a second pass in the same frame does not resume it again
    ResumeEndOfFrame();
    EXPECT_EQ(trace, Trace({"a:0", "a:1"}));
}

Routine WaitThenMark(float seconds, std::uint64_t* resumedAt, const std::uint64_t* frame) {
    co_await WaitSeconds{seconds};
    *resumedAt = *frame;
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheDeadline) {
    struct Case {
        std::uint64_t startFrame;
        float seconds;
        std::uint64_t resumeFrame;
    };
    const Case cases[] = {
        {0, 0.5f, 30},         // deadline exactly on frame 30's time
        {0, 1.0f / 60.0f, 1},  // one frame
        {3, 0.11f, 10},        // 0.16 s falls between frames 9 and 10
        {0, 0.0f, 0},          // awaited in Update: this frame's routine phase
        {5, -1.0f, 5},         // a past deadline, likewise
        {60, 2.0f, 180},
    };
    for (const Case& c : cases) {
        RoutineScheduler local;
        std::uint64_t resumedAt = 0;
        std::uint64_t now = c.startFrame;
        local.Start(WaitThenMark(c.seconds, &resumedAt, &now), nullptr, TimeOf(now), now);
        while (local.Count() > 0 && now < c.startFrame + 1000) {
            local.ResumeFrame(TimeOf(now), now);
            local.ResumeEndOfFrame(now);
            ++now;
        }
        EXPECT_EQ(resumedAt, c.resumeFrame) << "start " << c.startFrame << " wait " << c.seconds;
    }
}

Routine Phases(Trace* trace) {
    trace->push_back("start");
    co_await EndOfFrame{};
    trace->push_back("end-of-frame");
    co_await EndOfFrame{};  // awaited during phase 7: the next frame's phase 7
    trace->push_back("end-of-frame again");
    co_await WaitSeconds{0};  // awaited during phase 7: the next frame's phase 6
    trace->push_back("after zero wait");
    co_await WaitSeconds{0};  // awaited during phase 6: not again in the same pass
    trace->push_back("after second zero wait");
}

TEST_F(RoutineTest, EndOfFrameAndZeroWaitsResumeInTheirPhaseOfTheRightFrame) {
    Start(Phases(&trace));
    auto phase = [&](const char* name) { trace.push_back(std::to_string(frame) + " " + name); };
    for (int i = 0; i < 4; ++i) {
        phase("routines");
        ResumeFrame();
        phase("end");
        ResumeEndOfFrame();
        ++frame;
    }
    EXPECT_EQ(trace, Trace({"start", "0 routines", "0 end", "end-of-frame", "1 routines", "1 end",
                            "end-of-frame again", "2 routines", "after zero wait", "2 end",
                            "3 routines", "after second zero wait", "3 end"}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

// Would run again in the pass that resumed it, were that allowed.
Routine ZeroWaits(Trace* trace, std::string name) {
    for (int step = 0;; ++step) {
        trace->push_back(name + ":" + std::to_string(step));
        co_await WaitSeconds{0};
    }
}

// Starts a routine from inside its own step, during whatever pass is running.
Routine Spawner(RoutineScheduler* scheduler, Trace* trace, const std::uint64_t* frame) {
    co_await NextFrame{};
    scheduler->Start(ZeroWaits(trace, "child"), nullptr, static_cast<float>(*frame / 60.0), *frame);
    trace->push_back("spawned");
}

TEST_F(RoutineTest, RoutineStartedOrResuspendedDuringAPassIsNotResumedInThatPass) {
    Start(Spawner(&scheduler, &trace, &frame));
    FinishFrame();
    ResumeFrame();
    ResumeEndOfFrame();
    EXPECT_EQ(trace, Trace({"child:0", "spawned"}));
    ++frame;
    ResumeFrame();
    EXPECT_EQ(trace, Trace({"child:0", "spawned", "child:1"}));
    ResumeFrame();  // a second pass of the same frame: its deadline has passed, so it runs once
    EXPECT_EQ(trace, Trace({"child:0", "spawned", "child:1", "child:2"}));
}

// Stops the routine named by *target after its first resumption, then records what runs.
Routine Stopper(RoutineScheduler* scheduler, const RoutineHandle* target, Trace* trace,
                int* destroyed) {
    FrameGuard guard{destroyed};
    co_await NextFrame{};
    scheduler->Stop(*target);
    trace->push_back(*destroyed == 0 ? "stopped, frame alive" : "stopped, frame gone");
    co_await NextFrame{};
    trace->push_back("never");
}

TEST_F(RoutineTest, RoutineStopsItselfFromInsideItsStep) {
    RoutineHandle self;
    self = Start(Stopper(&scheduler, &self, &trace, &destroyed));
    FinishFrame();
    FinishFrame();
    // The step finishes, then the frame is destroyed; it is never resumed again.
    EXPECT_EQ(trace, Trace({"stopped, frame alive"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.IsRunning(self));
    EXPECT_EQ(scheduler.Count(), 0u);
    FinishFrame();
    EXPECT_EQ(trace, Trace({"stopped, frame alive"}));
    scheduler.Stop(self);  // the handle of an ended routine is harmless
}

TEST_F(RoutineTest, RoutineStopsOthersBeforeAndAfterItInTheSamePass) {
    RoutineHandle first = Start(EveryFrame(&trace, "first", &firstDestroyed));
    RoutineHandle last;
    Start(Stopper(&scheduler, &last, &trace, &stopperDestroyed));
    last = Start(EveryFrame(&trace, "last", &lastDestroyed));
    FinishFrame();
    trace.clear();
    ResumeFrame();  // first resumes, the stopper stops last before its turn
    EXPECT_EQ(trace, Trace({"first:1", "stopped, frame alive"}));
    EXPECT_EQ(lastDestroyed, 1);
    EXPECT_TRUE(scheduler.IsRunning(first));
    EXPECT_FALSE(scheduler.IsRunning(last));
    EXPECT_EQ(scheduler.Count(), 2u);
    scheduler.Stop(first);
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(scheduler.Count(), 1u);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfThatOwnerOnly) {
    const int ownerA = 0;
    const int ownerB = 0;
    Start(EveryFrame(&trace, "a1", &destroyed), &ownerA);
    const RoutineHandle b = Start(EveryFrame(&trace, "b", &destroyed), &ownerB);
    Start(EveryFrame(&trace, "a2", &destroyed), &ownerA);
    scheduler.StopAll(&ownerA);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(scheduler.Count(), 1u);
    EXPECT_TRUE(scheduler.IsRunning(b));
    trace.clear();
    ++frame;
    ResumeFrame();
    EXPECT_EQ(trace, Trace({"b:1"}));
}

Routine ThrowOnStep(int step, bool standard) {
    for (int i = 0;; ++i) {
        if (i == step) {
            if (standard) {
                throw std::runtime_error("fade target missing");
            }
            throw 42;
        }
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StepThatThrowsEndsThatRoutineOnlyAndIsReported) {
    std::vector<std::tuple<const void*, std::string>> errors;
    scheduler.SetErrorHandler([&](const void* owner, std::string_view message) {
        errors.emplace_back(owner, std::string(message));
    });
    const int owner = 0;
    const RoutineHandle before = Start(EveryFrame(&trace, "before"));
    const RoutineHandle thrower = Start(ThrowOnStep(1, true), &owner);
    const RoutineHandle after = Start(EveryFrame(&trace, "after"));
    const RoutineHandle atOnce = Start(ThrowOnStep(0, false), &owner);  // inside Start
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::make_tuple(static_cast<const void*>(&owner), "unknown exception"));
    EXPECT_FALSE(scheduler.IsRunning(atOnce));

    FinishFrame();
    ResumeFrame();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], std::make_tuple(static_cast<const void*>(&owner), "fade target missing"));
    EXPECT_FALSE(scheduler.IsRunning(thrower));
    EXPECT_TRUE(scheduler.IsRunning(before));
    EXPECT_TRUE(scheduler.IsRunning(after));
    EXPECT_EQ(trace, Trace({"before:0", "after:0", "before:1", "after:1"}));
}

TEST_F(RoutineTest, WithoutAnErrorHandlerTheErrorIsLogged) {
    log::Capture capture;
    Start(ThrowOnStep(0, true));
    EXPECT_EQ(capture.Texts(log::Level::Error), std::vector<std::string>({"fade target missing"}));
}

TEST_F(RoutineTest, FramesAreDestroyedWhenTheyEndAndWithTheScheduler) {
    {
        RoutineScheduler local;
        local.Start(EveryFrame(&trace, "kept", &destroyed), nullptr, 0, 0);
        local.Start(EveryFrame(&trace, "kept", &destroyed), nullptr, 0, 0);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
    {
        // A routine never started runs nothing and is destroyed with its Routine.
        Routine unstarted = EveryFrame(&trace, "unstarted", &destroyed);
    }
    EXPECT_EQ(trace, Trace({"kept:0", "kept:0"}));
    EXPECT_FALSE(scheduler.Start(Routine(), nullptr, 0, 0));
}

Routine Inner(Trace* trace, int* destroyed, bool fail) {
    FrameGuard guard{destroyed};
    trace->push_back("inner starts");
    co_await NextFrame{};
    trace->push_back("inner resumed");
    if (fail) {
        throw std::runtime_error("inner failed");
    }
    co_await EndOfFrame{};
    trace->push_back("inner ends");
}

Routine Outer(Trace* trace, int* destroyed, bool fail) {
    trace->push_back("outer starts");
    try {
        co_await Inner(trace, destroyed, fail);
    } catch (const std::exception& error) {
        trace->push_back(std::string("outer caught ") + error.what());
    }
    trace->push_back("outer goes on");
    co_await NextFrame{};
    trace->push_back("outer ends");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Start(Outer(&trace, &destroyed, false));
    EXPECT_EQ(trace, Trace({"outer starts", "inner starts"}));
    FinishFrame();
    ResumeFrame();
    EXPECT_EQ(trace.back(), "inner resumed");
    ResumeEndOfFrame();
    EXPECT_EQ(destroyed, 1);  // by the time the outer routine goes on
    ++frame;
    ResumeFrame();
    EXPECT_EQ(trace, Trace({"outer starts", "inner starts", "inner resumed", "inner ends",
                            "outer goes on", "outer ends"}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineErrorReachesTheOuterAndStoppingTheOuterEndsBoth) {
    Start(Outer(&trace, &destroyed, true));
    FinishFrame();
    ResumeFrame();
    EXPECT_EQ(trace, Trace({"outer starts", "inner starts", "inner resumed",
                            "outer caught inner failed", "outer goes on"}));
    EXPECT_EQ(destroyed, 1);

    const RoutineHandle outer = Start(Outer(&trace, &destroyed, false));
    scheduler.Stop(outer);
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(scheduler.IsRunning(outer));
}

TEST(RoutineHandleTest, DefaultHandleNamesNoRoutine) {
    RoutineScheduler scheduler;
    const RoutineHandle none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(scheduler.IsRunning(none));
    scheduler.Stop(none);
    scheduler.StopAll(nullptr);
    EXPECT_EQ(scheduler.Count(), 0u);
}

// Steady state: routines waiting in every way, events with subscribers of every kind, and
// nothing starting or ending.
Routine Waiter(int kind) {
    for (;;) {
        if (kind == 0) {
            co_await NextFrame{};
        } else if (kind == 1) {
            co_await WaitSeconds{0.05f};
        } else {
            co_await EndOfFrame{};
        }
    }
}

struct Listener {
    int total = 0;
    void OnValue(int value) { total += value; }
};

TEST_F(RoutineTest, SteadyStateResumePassesAndRaisesAllocateNothing) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    const std::size_t atStart = vornik::testing::heapAllocations;
    for (int kind = 0; kind < 3; ++kind) {
        Start(Waiter(kind));
        Start(Outer(&trace, &destroyed, false));  // ends during the warm-up
    }
    Event<int> event;
    Listener listener;
    int sum = 0;
    event.Subscribe([&sum](int value) { sum += value; });
    event.Subscribe(&listener, &Listener::OnValue);
    event.Subscribe([&event](int value) {
        if (value > 0) {
            event.Raise(value - 1);  // nested raises use their own snapshot
        }
    });
    for (int i = 0; i < 5; ++i) {
        FinishFrame();
        event.Raise(2);
    }
    trace.clear();
    trace.shrink_to_fit();
    // Outer routines have ended; only the waiters remain.
    ASSERT_EQ(scheduler.Count(), 3u);
    ASSERT_GT(vornik::testing::heapAllocations, atStart)
        << "the counting operator new is not in use";

    const std::size_t before = vornik::testing::heapAllocations;
    for (int i = 0; i < 200; ++i) {
        FinishFrame();
        event.Raise(2);
    }
    EXPECT_EQ(vornik::testing::heapAllocations - before, 0u);
    EXPECT_EQ(scheduler.Count(), 3u);
    EXPECT_GT(listener.total, 0);
}

}  // namespace
}  // namespace vornik::engine
