// Scene loading by build index, objects kept across loads, and copies of object trees.

#include <gtest/gtest.h>

#include "platform/engine/clone_map.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/log/log.h"
#include "tests/platform/engine/probe.h"

namespace vornik::engine {
namespace {

using testing::kFrame;
using testing::Probe;
using testing::Trace;

// Process-wide game state as the runner keeps it: one per engine.
struct Status {
    // The tests raise this with a number and read back who heard it; its Count() shows whether a
    // destroyed listener is still subscribed.
    Event<int> OnChange;
};

// Subscribes at creation and leaves when destroyed, as the runner's listeners do.
class Listener : public Component {
  public:
    // Only the address of the trace is stored, so the trace has to live as long as the component
    // can still hear events.
    explicit Listener(Trace& trace) : _trace(&trace) {}

  protected:
    // Subscribes with the object and method pair that OnDestroy passes again to Unsubscribe. The
    // two calls must name the same pair, or the event would go on calling a destroyed component.
    void Awake() override { engine().Service<Status>().OnChange.Subscribe(this, &Listener::Heard); }
    void OnDestroy() override {
        engine().Service<Status>().OnChange.Unsubscribe(this, &Listener::Heard);
    }

  private:
    // Reads the object's name when the event is raised, so a raise of 2 on the object "kept"
    // records "kept heard 2".
    void Heard(int value) { _trace->push_back(object().name + " heard " + std::to_string(value)); }
    Trace* _trace;
};

class SceneTest : public ::testing::Test {
  protected:
    // Declared before the engine and so destroyed after it, which keeps it capturing while the
    // engine shuts down.
    log::Capture capture;
    Trace trace;  // outlives the engine, whose end still calls OnDisable and OnDestroy
    Engine engine;

    // The order of the loop fixes the build indexes the tests use: "first" is 0 and "second" is 1.
    // The builder runs at a load, long after the loop variable is gone, so it captures the pointer
    // by value; the string literal it points to lives as long as the program.
    void SetUp() override {
        for (const char* name : {"first", "second"}) {
            engine.AddScene(name, [this, name](Engine& e) {
                SceneObject& object = e.CreateObject(std::string(name) + " object");
                object.AddComponent<Listener>(trace);
            });
        }
    }
    // Hands over the trace and leaves it empty, so each check sees only what happened since the
    // previous Take.
    Trace Take() { return std::exchange(trace, {}); }
};

// Follows two objects through two loads: one made by the first scene's builder, one moved to the
// kept scene. Each load is followed by a tick before its result is read.
TEST_F(SceneTest, ALoadDropsTheOldSceneAndKeepsKeptObjects) {
    EXPECT_EQ(engine.SceneCount(), 2);
    // Before the first load there is no active scene, and the index says so with -1.
    EXPECT_EQ(engine.ActiveSceneIndex(), -1);
    engine.LoadScene(0);
    engine.Tick(kFrame);
    SceneObject& kept = engine.CreateObject("kept");
    kept.AddComponent<Listener>(trace);
    SceneObject& keptChild = engine.CreateObject("kept child", &kept);
    engine.KeepAcrossLoads(keptChild);  // keeps the whole tree from its root
    // The builder's object was created before "kept", so it is root 0. The Ref turns false once
    // its object is destroyed, which a plain pointer could not show after the load.
    const Ref<SceneObject> dropped = engine.ActiveScene().roots()[0].get();

    engine.Service<Status>().OnChange.Raise(1);
    // Listeners are called in the order they subscribed: the builder's object came first, then
    // "kept".
    EXPECT_EQ(Take(), (Trace{"first object heard 1", "kept heard 1"}));

    engine.LoadScene(1);
    engine.Tick(kFrame);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(&kept.scene(), &engine.KeptScene());
    EXPECT_EQ(keptChild.parent(), &kept);
    engine.Service<Status>().OnChange.Raise(2);
    // "kept" is now first, because its subscription is older than that of the object the new scene
    // has just built.
    EXPECT_EQ(Take(), (Trace{"kept heard 2", "second object heard 2"}))
        << "the dropped scene's listener left";

    engine.LoadScene(1);  // a reload builds the scene anew: one listener, not two
    engine.Tick(kFrame);
    engine.Service<Status>().OnChange.Raise(3);
    EXPECT_EQ(Take(), (Trace{"kept heard 3", "second object heard 3"}));
    // The two are "kept" and the rebuilt "second object". A listener left behind by the reload
    // would make it three.
    EXPECT_EQ(engine.Service<Status>().OnChange.Count(), 2u);
}

TEST_F(SceneTest, BadLoadRequestsAreReportedAndChangeNothing) {
    engine.LoadScene(0);
    engine.Tick(kFrame);
    // With two scenes the valid indexes are 0 and 1, so -1 and 2 lie just outside on either side
    // and 99 lies far beyond.
    for (int index : {-1, 2, 99}) {
        engine.LoadScene(index);
    }
    EXPECT_FALSE(engine.LoadScene("missing"));
    engine.Tick(kFrame);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    EXPECT_TRUE(
        capture.Contains(log::Level::Error, "no scene with build index 2 (the build has 2)"));
    EXPECT_TRUE(capture.Contains(log::Level::Error, "no scene named \"missing\" in the build"));
    // Three errors come from the indexes and one from the name, so each bad request is reported
    // exactly once, even with a tick after them.
    EXPECT_EQ(capture.Texts(log::Level::Error).size(), 4u);
    EXPECT_TRUE(engine.LoadScene("second"));
    engine.Tick(kFrame);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
}

// The builder throws after its object is complete. That object stays in the scene and gets its
// whole first frame, while the exception's text ends up in the log.
TEST_F(SceneTest, AThrowingBuilderKeepsWhatItBuiltAndTheEngineRuns) {
    engine.AddScene("broken", [this](Engine& e) {
        e.CreateObject("made").AddComponent<Probe>(trace);
        throw std::runtime_error("bad scene");
    });
    // SetUp has added scenes 0 and 1, so "broken" has index 2.
    engine.LoadScene(2);
    engine.Tick(kFrame);
    EXPECT_TRUE(capture.Contains(log::Level::Error, "bad scene"));
    EXPECT_EQ(Take(), (Trace{"made.Awake", "made.OnEnable", "made.Start", "made.Update"}));
}

// A component with a reference that Instantiate must point into the copy.
class Linked : public Cloneable<Linked> {
  public:
    Ref<SceneObject> target;
    int setting = 0;
    // Only the reference needs attention here; the test expects the plain value in setting to
    // arrive with the copy itself.
    void RemapReferences(const CloneMap& map) override { map.Remap(target); }
};

// The tree has one reference to its own child and one to an object outside it, which are the two
// cases a copy has to tell apart.
TEST_F(SceneTest, InstantiateCopiesATreeAndPointsInnerReferencesIntoTheCopy) {
    SceneObject& outside = engine.CreateObject("outside");
    SceneObject& original = engine.CreateObject("enemy");
    original.tag = "Enemy";
    original.transform().localPosition = {1, 2, 3};
    SceneObject& part = engine.CreateObject("part", &original);
    SceneObject& hidden = engine.CreateObject("hidden", &original);
    hidden.SetActive(false);
    Linked& inner = original.AddComponent<Linked>();
    inner.target = &part;
    inner.setting = 7;
    Linked& outer = part.AddComponent<Linked>();
    outer.target = &outside;
    part.AddComponent<Probe>(trace);
    hidden.AddComponent<Probe>(trace);
    // Discards what the probes recorded while the original was being built, so the next Take shows
    // the copy's events alone.
    Take();

    SceneObject& copy = engine.Instantiate(original, &outside);
    // Only the copy of "part" speaks: the copy of "hidden" is inactive and so is not woken. No
    // Start appears, because no tick has run yet.
    EXPECT_EQ(Take(), (Trace{"part.Awake", "part.OnEnable"})) << "after the whole copy exists";
    EXPECT_EQ(copy.parent(), &outside);
    EXPECT_EQ(copy.name, "enemy");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.transform().localPosition, glm::vec3(1, 2, 3));
    // Children keep their order, so child 0 is the copy of "part" and child 1 that of "hidden".
    // The checks below rely on both being there.
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_FALSE(copy.GetChild(1)->activeSelf());
    const Linked* copiedInner = copy.GetComponent<Linked>();
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_NE(copiedInner, &inner);
    EXPECT_EQ(copiedInner->setting, 7);
    EXPECT_EQ(copiedInner->target.Get(), copy.GetChild(0)) << "inside the tree: the copy";
    EXPECT_EQ(copy.GetChild(0)->GetComponent<Linked>()->target.Get(), &outside)
        << "outside the tree: kept";
    EXPECT_EQ(inner.target.Get(), &part) << "the original is untouched";

    // A component that cannot be copied is reported and left out.
    SceneObject& plain = engine.CreateObject("plain");
    // Derives from Component directly and not from Cloneable, so Instantiate has no way to copy
    // it.
    class Plain : public Component {};
    plain.AddComponent<Plain>();
    SceneObject& plainCopy = engine.Instantiate(plain);
    EXPECT_TRUE(plainCopy.components().empty());
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].context, "plain (Plain)");
}

TEST_F(SceneTest, ServicesBelongToTheirEngine) {
    Engine other;
    engine.Service<Status>().OnChange.Subscribe([this](int) { trace.push_back("this engine"); });
    other.Service<Status>().OnChange.Raise(1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(other.FindService<Status>(), &other.Service<Status>());
}

// Services end newest first; one ending finds only those older than itself, still alive.
TEST(EngineServices, AServiceEndingFindsTheOlderOnesAliveAndTheNewerGone) {
    static Trace said;
    said.clear();
    struct Older;
    struct Newer;
    struct Older {
        Engine* engine;
        explicit Older(Engine& e) : engine(&e) {}
        ~Older() { said.push_back(engine->FindService<Newer>() ? "newer found" : "newer gone"); }
    };
    struct Newer {
        Engine* engine;
        explicit Newer(Engine& e) : engine(&e) {}
        ~Newer() { said.push_back(engine->FindService<Older>() ? "older found" : "older gone"); }
    };
    {
        Engine engine;
        engine.Service<Older>();
        engine.Service<Newer>();
    }
    EXPECT_EQ(said, (Trace{"older found", "newer gone"}));
}

// Programmer errors stop a debug build where they are made.
TEST(EngineDeathTest, AServiceAskedForWhileTheServicesEndStops) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off in release builds";
#endif
    struct Late {};
    struct Asks {
        Engine* engine;
        explicit Asks(Engine& e) : engine(&e) {}
        ~Asks() { engine->Service<Late>(); }
    };
    EXPECT_DEATH(
        {
            Engine engine;
            engine.Service<Asks>();
        },
        "programmer error: a service was asked for while the engine's services end");
}

TEST(EngineDeathTest, AnEngineDestroyedInsideItsOwnTickStops) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off in release builds";
#endif
    EXPECT_DEATH(
        {
            auto* engine = new Engine;
            engine->AddHook(Hook::AfterUpdate, "suicide", [](Engine& e) { delete &e; });
            engine->Tick(0.02f);
        },
        "programmer error: an engine was destroyed inside its own Tick");
}

}  // namespace
}  // namespace vornik::engine
