// The frame: phase order, fixed steps, time, hooks, input and transforms.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/log/log.h"
#include "tests/platform/engine/probe.h"

namespace vornik::engine {
namespace {

using testing::kFrame;
using testing::Probe;
using testing::Trace;

// Waits before it first writes, so the frame that starts it leaves no mark; from the next frame
// on, each round writes once after the update hooks and once at the frame's end. It keeps a
// reference to the trace across its waits, so the trace must outlive it.
Routine Phases(Trace& trace) {
    for (;;) {
        co_await NextFrame{};
        trace.push_back("routine");
        co_await EndOfFrame{};
        trace.push_back("end of frame");
    }
}

TEST(FrameTest, PhasesRunInOrderWithTheHooksBetweenThem) {
    Trace trace;  // outlives the engine, whose end still calls OnDisable and OnDestroy
    Engine engine;
    // Hooks are added in another order than they run in, so the trace proves that the phase
    // decides and not the order of adding.
    for (Hook point : {Hook::AfterUpdate, Hook::Input, Hook::AfterFixedSteps, Hook::AfterFixedStep,
                       Hook::FixedStep, Hook::SceneLoaded}) {
        // Indexed by the number of the Hook value, so the names must stay in the order of the
        // enum.
        static const char* const names[] = {"loaded",      "fixed step", "contacts",
                                            "after steps", "input",      "after update"};
        const char* name = names[static_cast<int>(point)];
        // The name is captured by value because the loop variable is gone by the time the hook
        // runs.
        engine.AddHook(point, name, [&trace, name](Engine&) { trace.push_back(name); });
    }
    engine.AddScene("only", [&](Engine& e) {
        Probe& probe = e.CreateObject("o").AddComponent<Probe>(trace);
        probe.recordFixedUpdates = true;
        probe.onStart = [&](Probe& self) { self.StartRoutine(Phases(trace)); };
        probe.onDestroy = [&](Probe&) { trace.push_back("gone"); };
    });
    engine.LoadScene(0);
    // One frame of 0.02 s holds exactly one fixed step, so each step phase shows once. The scene
    // is loaded at the start of this frame, ahead of Start and the step.
    engine.Tick(0.02f);
    EXPECT_EQ(trace,
              (Trace{"o.Awake", "o.OnEnable", "loaded", "o.Start", "o.FixedUpdate", "fixed step",
                     "contacts", "after steps", "input", "o.Update", "after update"}));
    trace.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(trace, (Trace{"o.FixedUpdate", "fixed step", "contacts", "after steps", "input",
                            "o.Update", "after update", "routine", "end of frame"}));
    trace.clear();
    // Between frames this only marks the object: the next frame gives it no FixedUpdate, Update or
    // routine turn, and ends it after the update hooks.
    engine.Destroy(engine.FindObjectOfType<Probe>());
    engine.Tick(0.02f);
    EXPECT_EQ(trace, (Trace{"fixed step", "contacts", "after steps", "input", "after update",
                            "o.OnDisable", "o.OnDestroy", "gone"}));
    // A frame too short for a step still shows its poses.
    trace.clear();
    // Game time goes from 0.06 to 0.07 s and the next step is due at 0.08, so the per-step hooks
    // stay silent while the hook after the steps still runs.
    engine.Tick(0.01f);
    EXPECT_EQ(trace, (Trace{"after steps", "input", "after update"}));
}

TEST(FrameTest, FixedStepsCatchUpWithGameTime) {
    // Frames of 0.05 s with steps of 0.02 s: 2, 3, 2, 3 steps (time 0.05, 0.10, 0.15, 0.20).
    Engine engine;
    int steps = 0;
    // Inside a step deltaTime is the step's 0.02 s, not the frame's 0.05 s.
    engine.AddHook(Hook::FixedStep, "count", [&](Engine& e) {
        ++steps;
        EXPECT_TRUE(e.time().inFixedStep());
        EXPECT_FLOAT_EQ(e.time().deltaTime(), 0.02f);
    });
    std::vector<int> perFrame;
    // The first frame fits two steps and leaves 0.01 s over; with that the second has 0.06 s,
    // enough for three.
    for (int frame = 0; frame < 4; ++frame) {
        steps = 0;
        engine.Tick(0.05f);
        perFrame.push_back(steps);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2, 3}));

    // A minute of 1/60 s frames makes 3000 steps, no drift.
    Engine steady;
    // 3600 frames of 1/60 s are 60 s, and 60 / 0.02 is 3000. Rounding errors that added up over
    // the frames would lose or add a step.
    int total = 0;
    steady.AddHook(Hook::FixedStep, "count", [&](Engine&) { ++total; });
    for (int frame = 0; frame < 3600; ++frame) {
        steady.Tick(kFrame);
    }
    EXPECT_EQ(total, 3000);

    // A stalled frame catches up at most a second's worth.
    total = 0;
    // 30 s would need 1500 steps; the cap of one second allows 1 / 0.02 = 50.
    steady.Tick(30.0f);
    EXPECT_EQ(total, 50);
}

TEST(FrameTest, TimeFollowsTicksAndScale) {
    struct Case {
        float dt;
        float scale;
        float deltaTime;
        float unscaledDeltaTime;
    };
    const Case cases[] = {
        {0.1f, 1.0f, 0.1f, 0.1f},          {0.1f, 0.5f, 0.05f, 0.1f}, {0.1f, 0.0f, 0.0f, 0.1f},
        {0.1f, -2.0f, 0.0f, 0.1f},          // a negative scale stands still
        {-1.0f, 1.0f, 0.0f, 0.0f},          // a negative frame counts as none
        {std::nanf(""), 1.0f, 0.0f, 0.0f},  // so does a broken one
    };
    for (const Case& test : cases) {
        Engine engine;
        engine.time().SetTimeScale(test.scale);
        engine.Tick(test.dt);
        // The second frame shows that time adds up, 2 * deltaTime, and that frames of no length
        // are counted too.
        engine.Tick(test.dt);
        EXPECT_FLOAT_EQ(engine.time().deltaTime(), test.deltaTime);
        EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), test.unscaledDeltaTime);
        EXPECT_FLOAT_EQ(engine.time().time(), 2 * test.deltaTime);
        EXPECT_EQ(engine.time().frameCount(), 2u);
    }
}

TEST(FrameTest, ATickInsideAFrameIsRefused) {
    log::Capture capture;
    Trace trace;  // outlives the engine, whose end still calls OnDisable and OnDestroy
    Engine engine;
    Probe& probe = engine.CreateObject("o").AddComponent<Probe>(trace);
    // The inner call comes while the outer frame is still walking its updates. It must return
    // without counting a frame, so frameCount stays 1.
    probe.onUpdate = [](Probe& self) { self.engine().Tick(kFrame); };
    engine.Tick(kFrame);
    EXPECT_EQ(engine.time().frameCount(), 1u);
    EXPECT_TRUE(capture.Contains(log::Level::Error, "Tick called during a frame; ignored"));
}

TEST(FrameTest, HooksCanBeRemovedAndTheirErrorsAreLogged) {
    log::Capture capture;
    Engine engine;
    int calls = 0;
    // Declared ahead of both hooks because the first one captures it by reference; it gets its
    // value below, before the Tick that reads it.
    HookId second;
    engine.AddHook(Hook::Input, "remover", [&](Engine& e) {
        e.RemoveHook(second);  // takes effect at once, even in this pass
        throw std::runtime_error("input broke");
    });
    second = engine.AddHook(Hook::Input, "second", [&](Engine&) { ++calls; });
    engine.Tick(kFrame);
    EXPECT_EQ(calls, 0);
    // The exception ends only its own hook: the engine logs it with the hook's name as context,
    // and Tick returns normally.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "input broke");
    EXPECT_EQ(capture.Entries()[0].context, "remover");
}

TEST(InputTest, TouchesAndThePrimaryPointerPerFrame) {
    Engine engine;
    Input& input = engine.input();
    input.PressTouch(3, {10, 20});
    // A tap this quick must not get lost: the first frame still reports it as Began, and its end
    // is held back for the second.
    input.ReleaseTouch(3);  // pressed and released between two frames
    input.PressTouch(4, {50, 60});
    engine.Tick(kFrame);
    ASSERT_EQ(input.touchCount(), 2u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_TRUE(input.primary().pressed);
    EXPECT_EQ(input.primary().position, glm::vec2(10, 20));

    input.MoveTouch(4, {55, 60});
    // Finger 3 keeps index 0 in the frame that reports its end, so finger 4 is still at index 1.
    // Its delta is 55 - 50 = 5 in x.
    engine.Tick(kFrame);
    ASSERT_EQ(input.touchCount(), 2u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).deltaPosition, glm::vec2(5, 0));
    EXPECT_TRUE(input.primary().released);

    // The ended touch has left the list, so finger 4 moves up to index 0 and becomes the primary
    // pointer.
    engine.Tick(kFrame);
    ASSERT_EQ(input.touchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.primary().held) << "the first touch now";
    EXPECT_EQ(input.GetTouch(5).phase, TouchPhase::Canceled) << "out of range";

    // Finger 4 is still down here, so the mouse has a touch to win over.
    input.SetMousePosition({1, 2});
    input.PressMouse();
    engine.Tick(kFrame);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.primary().pressed) << "the mouse wins while in use";
    EXPECT_EQ(input.primary().position, glm::vec2(1, 2));
    input.ReleaseMouse();
    engine.Tick(kFrame);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(1));
}

// Compares with a tolerance, because sines and cosines of a quarter turn in float are not exactly
// 0 and 1.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    // Turns +z into +x, so forward, which is local +z, becomes (1, 0, 0).
    const glm::quat quarterTurnY = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = quarterTurnY;
    parent.transform().localScale = glm::vec3(2);
    child.transform().localPosition = {0, 0, 1};

    ExpectNear(parent.transform().forward(), {1, 0, 0});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
    // and moves to (12, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});

    // A world position is stored as a local one: 4 above the parent becomes 2 under its scale of
    // 2, and the turn about y leaves it upright.
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition, {0, 2, 0});

    // Reparenting keeps the world pose, or the local one.
    child.SetParent(nullptr, true);
    ExpectNear(child.transform().position(), {10, 4, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    // Without a parent the child must carry the scale of 2 itself to look the same; going back
    // under the parent divides it out again.
    ExpectNear(child.transform().localScale, {2, 2, 2});
    child.SetParent(&parent, true);
    ExpectNear(child.transform().localPosition, {0, 2, 0});
    ExpectNear(child.transform().localScale, {1, 1, 1});
    // The local (0, 2, 0) is left as it is and now counts from the origin, so the object jumps in
    // the world.
    child.SetParent(nullptr, false);
    ExpectNear(child.transform().position(), {0, 2, 0});
}

}  // namespace
}  // namespace vornik::engine
