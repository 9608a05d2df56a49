/*
 * Drives objects and components through activation, scene loading, destruction, reparenting,
 * lookups and failing callbacks, and checks which callbacks the engine makes and in which order.
 * Probes write lines such as "o.Start" into a shared trace, which the tests read and empty between
 * steps, so a comparison sees just the calls since the last one. Errors that the engine catches
 * are read from a log capture instead. Tests that need a fresh engine for each case make a local
 * one, with its trace declared before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/platform/engine/probe.h"

namespace vornik::engine {
namespace {

using testing::kFrame;
using testing::Probe;
using testing::Trace;

class LifecycleTest : public ::testing::Test {
  protected:
    log::Capture capture;  // before the engine, so the engine's lines come here
    Trace trace;           // outlives the engine, whose end still calls OnDisable and OnDestroy
    Engine engine;

    Probe& AddProbe(SceneObject& object) { return object.AddComponent<Probe>(trace); }
    // Hands out what was recorded and leaves an empty trace, so nothing is compared twice.
    Trace Take() { return std::exchange(trace, {}); }
};

// Each case drives an object through a script of steps and expects the trace after each step.
struct Step {
    // Takes the engine, the object and the probe alike, so that one table can mix frames,
    // activation and enabling; an action uses just the one it needs.
    std::function<void(Engine&, SceneObject&, Probe&)> action;
    Trace expected;
};
struct LifecycleCase {
    const char* name;
    bool startActive;
    bool startEnabled;
    std::vector<Step> steps;
};

// The steps the table is written in. They share one signature to fit Step::action.
const auto tick = [](Engine& engine, SceneObject&, Probe&) { engine.Tick(kFrame); };
const auto activate = [](Engine&, SceneObject& object, Probe&) { object.SetActive(true); };
const auto deactivate = [](Engine&, SceneObject& object, Probe&) { object.SetActive(false); };
const auto enable = [](Engine&, SceneObject&, Probe& probe) { probe.SetEnabled(true); };
const auto disable = [](Engine&, SceneObject&, Probe& probe) { probe.SetEnabled(false); };

TEST_F(LifecycleTest, MomentsFollowActivityAndEnabling) {
    // The rules the cases spell out: Awake comes once, on first activation, even for a disabled
    // component. OnEnable and OnDisable follow the object's activity and the component's flag
    // together. Start comes once, in the first frame that finds the component on, and later
    // switching does not repeat it.
    const std::vector<LifecycleCase> cases = {
        {"active from the start",
         true,
         true,
         {{tick, {"o.Start", "o.Update"}},
          {tick, {"o.Update"}},
          {deactivate, {"o.OnDisable"}},
          {tick, {}},
          {activate, {"o.OnEnable"}},
          {tick, {"o.Update"}}}},
        {"inactive until activated: creation waits for activation",
         false,
         true,
         {{tick, {}},
          {tick, {}},
          {activate, {"o.Awake", "o.OnEnable"}},
          {tick, {"o.Start", "o.Update"}}}},
        {"disabled component: creation runs, Start waits for enabling",
         true,
         false,
         {{tick, {}},
          {enable, {"o.OnEnable"}},
          {tick, {"o.Start", "o.Update"}},
          {disable, {"o.OnDisable"}},
          {tick, {}},
          {enable, {"o.OnEnable"}},
          {tick, {"o.Update"}}}},
        {"enabled and disabled before the first frame: no Start yet",
         true,
         true,
         {{disable, {"o.OnDisable"}},
          {tick, {}},
          {enable, {"o.OnEnable"}},
          {tick, {"o.Start", "o.Update"}}}},
        {"disabled while inactive, then activated: Awake only",
         false,
         false,
         {{activate, {"o.Awake"}},
          {tick, {}},
          {enable, {"o.OnEnable"}},
          {tick, {"o.Start", "o.Update"}}}},
    };
    for (const LifecycleCase& test : cases) {
        SCOPED_TRACE(test.name);
        SceneObject& object = engine.CreateObject("o");
        object.SetActive(test.startActive);
        // Built outside the engine, since AddComponent on an active object would wake it before it
        // could be disabled.
        auto made = std::make_unique<Probe>(trace);
        made->SetEnabled(test.startEnabled);  // before attaching: no callbacks yet
        // Taken before the move empties the pointer. Moving a unique_ptr does not move the Probe
        // itself, so the reference stays valid.
        Probe& probe = *made;
        object.AttachComponent(std::move(made));
        // Attaching to an active object runs Awake at once, then OnEnable if the component is on.
        // Under an inactive object both wait, whatever the component's own flag says.
        if (test.startActive) {
            Trace expected = {"o.Awake"};
            if (test.startEnabled) {
                expected.push_back("o.OnEnable");
            }
            EXPECT_EQ(Take(), expected) << "at AddComponent";
        } else {
            EXPECT_EQ(Take(), Trace{}) << "at AddComponent";
        }
        for (std::size_t i = 0; i < test.steps.size(); ++i) {
            test.steps[i].action(engine, object, probe);
            EXPECT_EQ(Take(), test.steps[i].expected) << "step " << i;
        }
        // The cases share one engine and all name their object "o". This object must be gone, and
        // its last callbacks dropped, or they would show up in the next case's trace.
        engine.Destroy(&object);
        engine.Tick(kFrame);
        Take();
    }
}

TEST_F(LifecycleTest, ActivatingAParentWakesItsTreeInHierarchyOrder) {
    SceneObject& root = engine.CreateObject("root");
    root.SetActive(false);
    SceneObject& a = engine.CreateObject("a", &root);
    SceneObject& a1 = engine.CreateObject("a1", &a);
    SceneObject& b = engine.CreateObject("b", &root);
    SceneObject& hidden = engine.CreateObject("hidden", &b);
    hidden.SetActive(false);
    // Attached in an order unlike the hierarchy's, so the expected order can come only from the
    // tree.
    for (SceneObject* object : {&b, &hidden, &a1, &a, &root}) {
        AddProbe(*object);
    }
    EXPECT_TRUE(Take().empty());
    // The two flags differ here: a1 was never turned off itself, but an inactive ancestor makes it
    // inactive in the hierarchy.
    EXPECT_FALSE(a1.activeInHierarchy());
    EXPECT_TRUE(a1.activeSelf());

    // Depth first, parent before child, with Awake and OnEnable paired per object rather than all
    // Awakes first. "hidden" is missing because its own flag is still off.
    root.SetActive(true);
    EXPECT_EQ(Take(), (Trace{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake",
                             "a1.OnEnable", "b.Awake", "b.OnEnable"}));
    engine.Tick(kFrame);
    // Start in the order the components were enabled, Update in hierarchy order.
    EXPECT_EQ(Take(), (Trace{"root.Start", "a.Start", "a1.Start", "b.Start", "root.Update",
                             "a.Update", "a1.Update", "b.Update"}));

    // Only the subtree under a is told; b and root keep running.
    a.SetActive(false);
    EXPECT_EQ(Take(), (Trace{"a.OnDisable", "a1.OnDisable"}));
    EXPECT_FALSE(a1.activeInHierarchy());
}

TEST_F(LifecycleTest, ASceneIsFilledInBeforeAnyOfItWakes) {
    engine.AddScene("level", [&](Engine& e) {
        SceneObject& parent = e.CreateObject("parent");
        SceneObject& child = e.CreateObject("child", &parent);
        // The child gets its component before the parent does, yet the parent must wake first:
        // waking follows the tree, not the order of adding.
        Probe& probe = child.AddComponent<Probe>(trace);
        AddProbe(parent);
        EXPECT_TRUE(trace.empty()) << "nothing wakes while the scene is built";
        // Can still be set after AddComponent, because Awake waits until the builder has returned.
        // By then the parent has its Probe too, so the lookup finds one and writes 1.
        probe.onAwake = [&](Probe& self) {
            self.trace->push_back("child sees parent: " +
                                  std::to_string(self.GetComponentInParent<Probe>() != nullptr));
        };
    });
    engine.LoadScene(0);
    EXPECT_EQ(engine.ActiveSceneIndex(), -1) << "deferred to the next frame";
    // One frame loads the scene, wakes it, starts it and updates it.
    engine.Tick(kFrame);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_EQ(Take(), (Trace{"parent.Awake", "parent.OnEnable", "child.Awake",
                             "child sees parent: 1", "child.OnEnable", "parent.Start",
                             "child.Start", "parent.Update", "child.Update"}));
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartInTheNextOne) {
    Probe& spawner = AddProbe(engine.CreateObject("spawner"));
    spawner.onUpdate = [&](Probe&) {
        // Limits the spawning to the first frame; the count is already 1 during that frame's
        // updates. Without the check the second Tick would make another object.
        if (engine.time().frameCount() == 1) {
            SceneObject& made = engine.CreateObject("made");
            AddProbe(made);
        }
    };
    Take();
    engine.Tick(kFrame);
    // Creation in the middle of a frame runs Awake and OnEnable right away, but this frame's
    // starts are over and its update walk does not take the newcomer in.
    EXPECT_EQ(Take(), (Trace{"spawner.Start", "spawner.Update", "made.Awake", "made.OnEnable"}));
    engine.Tick(kFrame);
    // Starts come before the whole update walk, so made.Start precedes even the older spawner's
    // Update.
    EXPECT_EQ(Take(), (Trace{"made.Start", "spawner.Update", "made.Update"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndClearsReferences) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = engine.CreateObject("child", &parent);
    SceneObject& killer = engine.CreateObject("killer");
    AddProbe(parent);
    Probe& childProbe = AddProbe(child);
    Probe& killerProbe = AddProbe(killer);
    engine.Tick(kFrame);
    Take();

    // References taken while the targets live; they must turn null by themselves when the engine
    // deletes the objects.
    const Ref<SceneObject> parentRef = &parent;
    const Ref<Probe> childRef = &childProbe;
    Ref<Component> copied = childRef;  // converts to a base reference
    // Runs in the middle of the update walk, where deleting at once would pull objects from under
    // it. The request only marks them, so the reference and the component lookup still work here.
    killerProbe.onUpdate = [&](Probe&) {
        engine.Destroy(&parent);
        engine.Destroy(&parent);  // a second request changes nothing
        EXPECT_TRUE(parentRef) << "still there for the rest of the frame";
        EXPECT_EQ(parentRef->GetComponentInChildren<Probe>(), parentRef->GetComponent<Probe>());
    };
    // The killer comes after its victims in hierarchy order: they have updated already.
    engine.Tick(kFrame);
    // The child goes with its parent, and every OnDisable comes before the first OnDestroy. The
    // doubled request shows up only once.
    EXPECT_EQ(Take(), (Trace{"parent.Update", "child.Update", "killer.Update", "parent.OnDisable",
                             "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_TRUE(copied == nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), &killerProbe);
    // Only the killer's object is left: the parent is no longer a root, and the child was never
    // one.
    EXPECT_EQ(engine.ActiveScene().roots().size(), 1u);

    // A destroyed component goes alone; one destroyed before its first frame never starts.
    SceneObject& other = engine.CreateObject("other");
    Probe& first = AddProbe(other);
    Probe& second = AddProbe(other);
    const Ref<Probe> firstRef = &first;
    // Marked before any frame has run, so the single "other.Start" below belongs to the second
    // probe. The first has been awake and enabled, and therefore still gets OnDisable and
    // OnDestroy at the frame's end.
    engine.Destroy(&first);
    // The callback holds a reference to the parent, which is deleted by now; another frame must
    // not run it.
    killerProbe.onUpdate = nullptr;
    Take();
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Trace{"other.Start", "killer.Update", "other.Update", "other.OnDisable",
                             "other.OnDestroy"}));
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(other.GetComponent<Probe>(), &second);
}

// Reading a dead Ref through * or -> is a programmer error: a debug build stops there, rather
// than at whatever the null pointer reaches later. Get() and bool stay the way to ask.
using LifecycleDeathTest = LifecycleTest;
// The suite's name ends in DeathTest, which makes googletest run it ahead of the ordinary suites.
TEST_F(LifecycleDeathTest, ADeadRefDereferencedStops) {
#ifdef NDEBUG
    // Leaves the test here, since without asserts the statements below would not stop where
    // expected.
    GTEST_SKIP() << "asserts are off in release builds";
#endif
    SceneObject& object = engine.CreateObject("object");
    const Ref<SceneObject> objectRef = &object;
    const Ref<Probe> probeRef = &AddProbe(object);
    engine.Destroy(&object);
    engine.Tick(kFrame);
    // Makes sure the target is really gone first; a reference still alive would make the checks
    // below meaningless.
    ASSERT_FALSE(objectRef);
    // The statement runs in a child process, so its abort does not end the test program.
    EXPECT_DEATH((void)objectRef->name,
                 "programmer error: a Ref was dereferenced with no live target");
    // Takes the address of the result without reading the Probe, so that only operator* itself can
    // be what stops.
    EXPECT_DEATH((void)&*probeRef, "programmer error: a Ref was dereferenced with no live target");
    EXPECT_DEATH((void)Ref<Probe>()->enabled(), "no live target") << "a null Ref alike";
}

TEST_F(LifecycleTest, AComponentDestroyedEarlierInTheFrameGetsNoUpdate) {
    // Created first, so it updates first and can destroy the victim before the walk reaches it.
    Probe& killer = AddProbe(engine.CreateObject("killer"));
    Probe& victim = AddProbe(engine.CreateObject("victim"));
    engine.Tick(kFrame);
    Take();
    // The victim is still in the walk's path but is skipped once marked; its OnDisable and
    // OnDestroy wait for the end of the frame as usual.
    killer.onUpdate = [&](Probe&) { engine.Destroy(&victim.object()); };
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Trace{"killer.Update", "victim.OnDisable", "victim.OnDestroy"}));
}

TEST_F(LifecycleTest, AComponentTurnedOnEarlierInTheFrameStartsBeforeItsFirstUpdate) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> turnOn;
    };
    for (const Case& c : {Case{"enabled", [](Probe& late) { late.SetEnabled(true); }},
                          Case{"activated", [](Probe& late) { late.object().SetActive(true); }}}) {
        SCOPED_TRACE(c.name);
        Trace walked;  // outlives the engine, whose end still calls OnDisable and OnDestroy
        Engine local;
        Probe& early = local.CreateObject("early").AddComponent<Probe>(walked);
        Probe& late = local.CreateObject("late").AddComponent<Probe>(walked);
        // Picks how "late" is turned off by the text of the case's name, so renaming a case means
        // changing this line too.
        if (std::string_view(c.name) == "enabled") {
            late.SetEnabled(false);
        } else {
            late.object().SetActive(false);
        }
        // Starts "early" only. "late" woke when it was added but is off now, so its Start is still
        // due.
        local.Tick(kFrame);
        walked.clear();
        early.onUpdate = [&](Probe&) { c.turnOn(late); };
        local.Tick(kFrame);  // late is in this walk, but has not started
        // Being on is not enough for an Update: Start must have run, and this frame's starts are
        // past.
        EXPECT_EQ(walked, (Trace{"early.Update", "late.OnEnable"}));
        walked.clear();
        local.Tick(kFrame);
        // The callback turns "late" on again in this frame, which changes nothing and brings no
        // second OnEnable.
        EXPECT_EQ(walked, (Trace{"late.Start", "early.Update", "late.Update"}));
    }
}

// Throws in the one moment named by "where" and passes quietly through the others.
class Thrower : public Component {
  public:
    const char* where = "Update";

  protected:
    void Awake() override { Throw("Awake"); }
    void Start() override { Throw("Start"); }
    void Update() override { Throw("Update"); }
    void OnDestroy() override { Throw("OnDestroy"); }

  private:
    void Throw(const char* moment) {
        // Compares the text, since two equal literals need not share an address.
        if (std::string_view(where) == moment) {
            throw std::runtime_error(std::string("broken in ") + moment);
        }
    }
};

TEST_F(LifecycleTest, AnExceptionInOneComponentLeavesTheOthersRunning) {
    for (const char* moment : {"Awake", "Start", "Update", "OnDestroy"}) {
        SCOPED_TRACE(moment);
        capture.Clear();
        SceneObject& broken = engine.CreateObject("broken");
        // Off while it is put together: Awake would otherwise run inside AddComponent, before
        // "where" is set, and the Awake case would never throw.
        broken.SetActive(false);
        broken.AddComponent<Thrower>().where = moment;
        // Sits behind the thrower on the same object, so its trace shows that a throw does not
        // cost the object's other components their turn.
        Probe& after = AddProbe(broken);
        Probe& elsewhere = AddProbe(engine.CreateObject("elsewhere"));
        broken.SetActive(true);
        engine.Tick(kFrame);
        engine.Tick(kFrame);
        // Marked before the third frame, so that frame brings OnDestroy but no further Update: two
        // in all.
        engine.Destroy(&broken);
        engine.Destroy(&elsewhere.object());
        engine.Tick(kFrame);
        const Trace trace = Take();
        for (const char* expected : {"broken.Awake", "broken.Start", "broken.Update",
                                     "elsewhere.Update", "broken.OnDestroy"}) {
            EXPECT_NE(std::find(trace.begin(), trace.end(), expected), trace.end()) << expected;
        }
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "broken.Update"), 2);
        // Update throws in each of the first two frames and is logged both times, so a failing
        // component is not switched off. The other moments happen once.
        ASSERT_EQ(capture.Entries().size(), std::string_view(moment) == "Update" ? 2u : 1u);
        EXPECT_EQ(capture.Entries()[0].level, log::Level::Error);
        EXPECT_EQ(capture.Entries()[0].text, std::string("broken in ") + moment);
        // The context names the object and, in brackets, the component's type.
        EXPECT_EQ(capture.Entries()[0].context, "broken (Thrower)");
        (void)after;
    }
}

// Throws from one walk of the frame, a std::exception or something that is none.
class WalkThrower : public Component {
  public:
    std::string_view phase;
    // Chooses between a std::runtime_error and a thrown int. The int has no what(), so the engine
    // can log only a general text for it.
    bool standard = true;

  protected:
    void FixedUpdate() override { Throw("FixedUpdate"); }
    void Update() override { Throw("Update"); }

  private:
    void Throw(std::string_view moment) {
        if (moment != phase) {
            return;
        }
        if (standard) {
            throw std::runtime_error("broken in " + std::string(moment));
        }
        throw 7;
    }
};

TEST_F(LifecycleTest, AThrowInAWalkIsLoggedAndTheWalkGoesOnWithTheNext) {
    struct Case {
        std::string_view phase;
        bool standard;
        const char* message;
    };
    for (const Case& c :
         {Case{"FixedUpdate", true, "broken in FixedUpdate"},
          Case{"Update", true, "broken in Update"}, Case{"Update", false, "unknown exception"}}) {
        SCOPED_TRACE(std::string(c.phase) + (c.standard ? "" : ", not a std::exception"));
        Trace walked;  // outlives the engine, whose end still calls OnDisable and OnDestroy
        Engine local;
        // The return type is spelled out because a plain auto would return a copy of the Probe,
        // not the one attached.
        const auto probe = [&](const char* name) -> Probe& {
            Probe& added = local.CreateObject(name).AddComponent<Probe>(walked);
            added.recordFixedUpdates = true;
            return added;
        };
        probe("before");
        // Stands between the two probes in hierarchy order, so "after" shows whether the walk went
        // on past the throw.
        WalkThrower& thrower = local.CreateObject("broken").AddComponent<WalkThrower>();
        thrower.phase = c.phase;
        thrower.standard = c.standard;
        probe("after");
        local.Tick(kFrame);  // Start; no fixed step yet (1/60 s < 0.02 s)
        walked.clear();
        capture.Clear();
        // Game time is now about 0.037 s: past the first step at 0.02, short of the second at
        // 0.04.
        local.Tick(0.02f);  // one fixed step, then the update walk
        EXPECT_EQ(walked, (Trace{"before.FixedUpdate", "after.FixedUpdate", "before.Update",
                                 "after.Update"}));
        // Only the chosen phase throws, and it runs once in this frame, hence one entry.
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, log::Level::Error);
        EXPECT_EQ(capture.Entries()[0].text, c.message);
        EXPECT_EQ(capture.Entries()[0].context, "broken (WalkThrower)");
    }
}

TEST_F(LifecycleTest, LookupsFollowHierarchyOrder) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& a = engine.CreateObject("a", &root);
    SceneObject& a1 = engine.CreateObject("a1", &a);
    SceneObject& b = engine.CreateObject("b", &root);
    SceneObject& off = engine.CreateObject("off", &b);
    // Added from the leaves up, the reverse of the order the lookups must return.
    for (SceneObject* object : {&off, &b, &a1, &a, &root}) {
        AddProbe(*object);
    }
    off.SetActive(false);
    const auto names = [](const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (Probe* probe : probes)
            out.push_back(probe->object().name);
        return out;
    };
    // By default an inactive object is left out; passing true brings it in at its place in the
    // tree.
    EXPECT_EQ(names(root.GetComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "a", "a1", "b"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Probe>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "off"}));
    // The search upwards begins with the object itself, not with its parent.
    EXPECT_EQ(a1.GetComponentInParent<Probe>(), a1.GetComponent<Probe>());
    EXPECT_EQ(off.GetComponentInParent<Probe>(), b.GetComponent<Probe>()) << "skips inactive self";
    EXPECT_EQ(a1.GetComponent<Thrower>(), nullptr);

    // With the root off nothing in the tree counts as active, so the plain search finds nothing,
    // though four of the five objects still have their own flag on.
    root.SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(true), root.GetComponent<Probe>());
    root.SetActive(true);
    // Turning the root on again does not touch the flag of "off", so four of the five probes are
    // found.
    EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 4u);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    SceneObject& off = engine.CreateObject("off");
    off.SetActive(false);
    SceneObject& moving = engine.CreateObject("moving");
    AddProbe(moving);
    Take();
    // The object's own flag is untouched; its new place alone makes it inactive, and moving it
    // back out enables it again without a second Awake.
    moving.SetParent(&off);
    EXPECT_EQ(Take(), Trace{"moving.OnDisable"});
    moving.SetParent(nullptr);
    EXPECT_EQ(Take(), Trace{"moving.OnEnable"});

    // Would make a loop in the tree, which any walk up the parents would follow for ever. It is
    // refused with an error, and the parent stays as it was.
    off.SetParent(&off);
    EXPECT_TRUE(capture.Contains(log::Level::Error,
                                 "cannot parent an object under itself or its descendant"));
    EXPECT_EQ(off.parent(), nullptr);
}

}  // namespace
}  // namespace vornik::engine
