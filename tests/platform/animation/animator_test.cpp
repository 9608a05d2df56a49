/*
 * Drives an Animator through engine ticks and checks what comes out: state names, poses, event
 * calls and logged warnings. The fixture puts the animator and a recorder on one object, so each
 * tick sends due clip events to the recorder, whose entries a test then drains. Parameters set
 * between ticks take effect on the next one, since transitions are decided while stepping. Tests
 * that need other clips replace the fixture's controller before they step. Log output is captured
 * throughout, so a test can check both the wording and the number of reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_components.h"
#include "platform/animation/animation_events.h"
#include "platform/animation/animator.h"
#include "platform/animation/string_to_hash.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/described.h"

namespace vornik::animation {
namespace {

// Takes clip events itself and records them, optionally switching an animator off on one.
class EventRecorder : public engine::Component, public AnimationEventReceiver {
  public:
    explicit EventRecorder(std::vector<std::string>& calls) : _calls(calls) {}
    // Returning false tells the dispatcher that this receiver did not handle the event. "Unknown"
    // takes that path before anything is recorded, so a test can provoke the report about a
    // missing receiver.
    bool OnAnimationEvent(const AnimationEvent& event) override {
        if (event.functionName == "Unknown") {
            return false;
        }
        std::string call = event.functionName;
        // Only an int argument shows up in the record: "Strike" with 3 becomes "Strike(3)", while
        // an event with a text or no argument is recorded by its bare name.
        if (const int* value = std::get_if<int>(&event.argument)) {
            call += "(" + std::to_string(*value) + ")";
        }
        _calls.push_back(call);
        // Switches the animator off from inside its own event dispatch. The lookup needs the
        // recorder and the animator to sit on the same object.
        if (event.functionName == "Stop") {
            GetComponent<Animator>()->SetEnabled(false);
        }
        return true;
    }

  private:
    std::vector<std::string>& _calls;
};

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    return clip;
}

// idle (loops) --run--> run (loops); any --hit--> hit (0.5 s) --exit time--> idle.
std::shared_ptr<AnimatorController> RunnerController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Runner";
    controller->parameters = {{"run", false}, {"hit", false}};
    // Strike lies halfway through the clip and Recover exactly at its end, so the tests can tell
    // an event passed on the way from one reached only when the clip stops.
    auto hit = Clip("Hit", 0.5f, false, {{0.25f, "Strike", 3}, {0.5f, "Recover", {}}});
    // The part is found by name, so "Arm" must match the child object made by the fixture. The
    // angle runs from 0 to 90 degrees over 0.5 s, which gives 45 degrees at 0.25 s.
    hit->curves.push_back(
        {"Arm", TransformProperty::Rotation, {{0, {0, 0, 0}}, {0.5f, {0, 0, 90}}}});
    controller->states = {{"Idle", Clip("Idle", 1, true), 1},
                          {"Run", Clip("Run", 1, true, {{0.0f, "Step", {}}}), 1},
                          {"Hit", hit, 1}};
    // The first two numbers are positions in the states list above: 0 is Idle, 1 is Run and 2 is
    // Hit. Reordering the states would silently redirect these transitions. The last one has no
    // condition and waits for the full length of the clip instead.
    controller->transitions = {
        {0, 1, {{"run", true}}, false, 1},
        {1, 0, {{"run", false}}, false, 1},
        {AnimatorTransition::kAnyState, 2, {{"hit", true}}, false, 1},
        {2, 0, {}, true, 1.0f},
    };
    return controller;
}

// Holds Body with its child Arm, a recorder and an animator already running the Runner controller.
// No frame has been ticked when a test body starts, so the first Step is also the animator's
// first.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        arm = &engine.CreateObject("Arm", &body);
        recorder = &body.AddComponent<EventRecorder>(calls);
        animator = &body.AddComponent<Animator>();
        animator->SetController(RunnerController());
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(dt);
        }
    }
    // Hands over the calls recorded so far and leaves the list empty, so each check sees only what
    // happened since the previous one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    log::Capture capture;
    engine::Engine engine;
    // Initialised from engine, so it must be declared after it. Members are destroyed in reverse
    // order, which means calls goes before engine; the recorder therefore may write to it only
    // while handling an event, not during teardown.
    engine::SceneObject& body = engine.CreateObject("Body");
    engine::SceneObject* arm = nullptr;
    std::vector<std::string> calls;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
};

using Calls = std::vector<std::string>;

TEST(StringToHashTest, IsFnv1aThirtyTwoBits) {
    // As a static_assert this also demands that the hash can be computed at compile time. The
    // expected values here do not fit a signed int, so the casts wrap them to negative numbers.
    static_assert(StringToHash("") == static_cast<int>(0x811c9dc5u));
    EXPECT_EQ(StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    EXPECT_NE(StringToHash("punch0"), StringToHash("punch1"));
}

TEST_F(AnimatorTest, ParametersByNameAndByHash) {
    EXPECT_FALSE(animator->GetBool("run"));
    animator->SetBool(StringToHash("run"), true);
    EXPECT_TRUE(animator->GetBool("run"));
    animator->SetBool("run", false);
    EXPECT_FALSE(animator->GetBool(StringToHash("run")));

    // Unknown names change nothing, read false and are reported once each.
    animator->SetBool("jump", true);
    EXPECT_FALSE(animator->GetBool("jump"));
    animator->SetBool(12345, true);
    animator->SetBool(12345, true);
    // Four accesses with two unknown keys leave two warnings. The one made by name can quote it;
    // the one made by hash has only the number to show.
    const auto warnings = capture.Texts(log::Level::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], std::string(Animator::WARNING_UnknownParameter) + "'jump'");
    EXPECT_EQ(warnings[1], std::string(Animator::WARNING_UnknownParameter) + "with hash 12345");
}

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
    Step(0.125f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("run", true);
    // The step that takes a transition also advances the new state. That is why Hit, entered with
    // one step of 0.125 s and followed by another, stands at 0.25 of 0.5 s, a normalized time of
    // 0.5.
    Step(0.125f);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->SetBool("hit", true);
    Step(0.125f);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    Step(0.125f);  // the any-state transition does not re-enter the current state
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    // Cleared so that the any-state transition cannot lead back to Hit once the state has been
    // left.
    animator->SetBool("hit", false);
    Step(0.125f, 2);  // the whole clip played: exit time reached, taken on the next step
    EXPECT_EQ(animator->currentStateName(), "Hit");
    Step(0.125f);
    // "run" is still true here, yet Idle is reported: this step takes the exit transition and does
    // not go on to Run.
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventsCallOperationsAtTheirTimes) {
    animator->SetBool("hit", true);
    // Hit is entered and played to 0.2 s, short of Strike at 0.25 s. The next step reaches 0.3 s
    // and passes it.
    Step(0.2f);
    EXPECT_TRUE(Take().empty());
    Step(0.1f);
    EXPECT_EQ(Take(), (Calls{"Strike(3)"}));
    Step(0.3f);  // the end of a clip that does not loop is reached, not passed
    EXPECT_EQ(Take(), (Calls{"Recover"}));
    Step(0.3f);
    EXPECT_TRUE(Take().empty());

    // An event at 0 of a looping clip fires on entry and on every wrap.
    animator->SetBool("hit", false);
    // Keeps Run from falling back to Idle through its "run is false" transition after Play has
    // entered it directly.
    animator->SetBool("run", true);
    animator->Play("Run");
    // The three steps add up to 1.25 s of a 1 s loop, so the start is met twice: on entry and at
    // one wrap. The calls are taken after all three, which leaves open the step in which the wrap
    // is counted.
    Step(0.5f);
    Step(0.5f);
    Step(0.25f);
    EXPECT_EQ(Take(), (Calls{"Step", "Step"}));
}

TEST_F(AnimatorTest, InstalledInvokerAndUnhandledEvents) {
    std::vector<std::string> invoked;
    // The invoker and the receivers are both asked about an event. "Recover" is accepted by the
    // invoker and still reaches the recorder; "Unknown" is refused by both, and only then is a
    // warning logged.
    engine.Service<AnimationEvents>().SetInvoker(
        [&](engine::SceneObject& object, const AnimationEvent& event) {
            invoked.push_back(object.name + "." + event.functionName);
            return event.functionName == "Recover";
        });
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {
        {"Only", Clip("Only", 1, false, {{0.1f, "Unknown", {}}, {0.2f, "Recover", {}}}), 1}};
    animator->SetController(controller);
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(invoked, (Calls{"Body.Unknown", "Body.Recover"}));
    EXPECT_EQ(Take(), (Calls{"Recover"}));
    EXPECT_EQ(
        capture.Texts(log::Level::Warning),
        (Calls{std::string(AnimationEvents::WARNING_NoReceiver) + "'Unknown' of clip 'Only'"}));
}

// A registered component: clip events reach it through its descriptor's operations alone.
class Door : public scene_data::Described<Door> {
  public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Knock(int times) { calls.push_back("Knock " + std::to_string(times)); }
    void SetSpeed(float speed) { calls.push_back("SetSpeed " + std::to_string(speed)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    std::string TypeName() const override { return "Door"; }
    template <class D>
    static void Describe(D& d) {
        d.Operation("Open", &Door::Open)
            .Operation("Knock", &Door::Knock)
            .Operation("SetSpeed", &Door::SetSpeed)
            .Operation("Say", &Door::Say);
    }
};

// Each event calls its operation on every registered component of the animator's object that
// has one by that name, enabled or not; an int argument widens to a float operation, an
// argument given to an operation without a parameter is dropped, and an argument the
// operation cannot take calls nothing and says what was given and what was wanted. The
// animator's own operations are among them: an event can move its animator to a state.
TEST_F(AnimatorTest, ClipEventsCallDescriptorOperations) {
    // Registration makes operations callable by name. The recorder is not registered here and gets
    // its events through the receiver interface instead.
    RegisterAnimationComponents(scene_data::Registry(engine));
    scene_data::Registry(engine).Add<Door>();
    auto& front = body.AddComponent<Door>();
    auto& back = body.AddComponent<Door>();
    back.SetEnabled(false);

    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Swing",
                           Clip("Swing", 1, false,
                                {{0.1f, "Knock", 3},
                                 {0.2f, "SetSpeed", 2},
                                 {0.3f, "Open", 5},
                                 {0.4f, "Say", std::string("hi")},
                                 {0.5f, "Knock", std::string("loud")},
                                 {0.6f, "Knock", {}},
                                 {0.7f, "Play", std::string("Shut")}}),
                           1},
                          {"Shut", nullptr, 1}};
    animator->SetController(controller);
    // The first step covers the events up to 0.5 s and the second those at 0.6 s and 0.7 s, the
    // last of which moves the animator to Shut, a state without a clip.
    Step(0.5f);
    Step(0.5f);

    const Calls expected{"Knock 3", "SetSpeed " + std::to_string(2.0f), "Open", "Say hi"};
    EXPECT_EQ(front.calls, expected);
    EXPECT_EQ(back.calls, expected);
    EXPECT_EQ(animator->currentStateName(), "Shut");
    EXPECT_EQ(Take().size(), 7u);  // a receiver on the object is offered every event as well
    const std::string prefix = "Animation event 'Knock' of clip 'Swing' gives ";
    // Two events do not fit Knock and two doors have that operation, so each mismatch is reported
    // twice.
    EXPECT_EQ(capture.Texts(log::Level::Warning),
              (Calls{prefix + "a text, but its operation takes an int",
                     prefix + "a text, but its operation takes an int",
                     prefix + "no argument, but its operation takes an int",
                     prefix + "no argument, but its operation takes an int"}));
}

TEST_F(AnimatorTest, DisablingFreezesPoseAndEvents) {
    animator->SetBool("hit", true);
    Step(0.25f);
    EXPECT_EQ(Take(), (Calls{"Strike(3)"}));
    const glm::quat pose = arm->transform().localRotation;
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(pose).z), 45.0f, 1e-3f);
    animator->SetEnabled(false);
    // A whole second passes while disabled, far beyond the end of the clip, so any hidden progress
    // would show up as a Recover call or a moved arm.
    Step(0.25f, 4);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(arm->transform().localRotation, pose);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    animator->SetEnabled(true);
    Step(0.25f);
    // Playback goes on from 0.25 s to the end at 0.5 s. Had enabling restarted the clip, this step
    // would have given Strike(3) again.
    EXPECT_EQ(Take(), (Calls{"Recover"}));
}

TEST_F(AnimatorTest, AnEventThatDisablesTheAnimatorStopsTheRest) {
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {
        {"Only", Clip("Only", 1, false, {{0.1f, "Stop", {}}, {0.2f, "After", {}}}), 1}};
    animator->SetController(controller);
    // Both events fall due within this one step, so the missing "After" shows that the animator's
    // state is looked at between events and not just once per frame.
    Step(0.5f);
    EXPECT_EQ(Take(), (Calls{"Stop"}));
    EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimatorTest, BrokenControllersAndMissingPartsAreReported) {
    auto broken = std::make_shared<AnimatorController>(*RunnerController());
    broken->name = "Broken";
    // Target 9 is out of range, as the controller has three states. The whole controller is
    // refused, and the one set by the fixture is not kept either.
    broken->transitions.push_back({0, 9, {}, false, 1});
    animator->SetController(broken);
    EXPECT_EQ(animator->controller(), nullptr);
    EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
    Step(0.1f);  // an animator without controller does nothing

    animator->SetController(RunnerController());
    engine.Destroy(arm);
    // Lets the destruction of Arm take effect while Idle plays, which has no curves and so looks
    // for no part.
    Step(0.1f);
    animator->SetBool("hit", true);
    // Hit is evaluated in several frames, but the missing part is reported once.
    Step(0.1f, 3);
    EXPECT_EQ(capture.Texts(log::Level::Warning),
              (Calls{"Animated part 'Arm' of clip 'Hit' not found"}));
}

}  // namespace
}  // namespace vornik::animation
