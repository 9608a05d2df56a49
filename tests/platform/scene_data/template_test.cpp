#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/scene_file.h"
#include "tests/platform/scene_data/assets_fixture.h"
#include "tests/platform/scene_data/test_components.h"

namespace vornik::scene_data {
namespace {

using testing::Counter;
using testing::Everything;

// Spawns copies of a template on request.
class Spawner : public Described<Spawner> {
  public:
    // Typed by component: instantiating it returns the copy's Everything. The untyped one below
    // returns the copied object.
    TemplateRef<Everything> prefab;
    TemplateRef<> plain;

    template <class D>
    static void Describe(D& d) {
        d.Field("prefab", &Spawner::prefab).Field("plain", &Spawner::plain);
    }
};

class TemplateTest : public testing::AssetsFixture {
  protected:
    TemplateTest() {
        testing::RegisterTestComponents(Registry(engine));
        Registry(engine).Add<Spawner>();
    }
    log::Capture capture;
    engine::Engine engine;
};

// The enemy mixes both kinds of reference: "weapon" is its own child, "world" is a live object of
// the scene. Its two onPoke bindings are split the same way, so raising the event on one copy
// shows where each leads. The crate sits in a second file that the test writes.
constexpr const char* kScene = R"json({
  "objects": [
    {"id": "world", "components": [{"type": "Counter"}]},
    {"id": "spawner", "components": [{"type": "Spawner", "fields": {
        "prefab": {"template": "enemy"},
        "plain": {"template": "crate", "file": "templates/props.json"}}}]}
  ],
  "templates": [
    {"id": "enemy", "name": "Enemy", "components": [{"type": "Everything", "fields": {
        "count": 4, "label": "grunt",
        "target": {"ref": "weapon"}, "counter": {"ref": "weapon", "component": "Counter"},
        "steps": [{"marker": {"ref": "world"}}],
        "onPoke": [{"target": {"ref": "weapon", "component": "Counter"}, "operation": "Bump"},
                   {"target": {"ref": "world", "component": "Counter"}, "operation": "Add",
                    "argument": 1}]}}],
     "children": [{"id": "weapon", "name": "Weapon", "components": [{"type": "Counter"}]}]}
  ]
})json";

TEST_F(TemplateTest, InstantiatingPointsInsideReferencesAtTheCopyAndKeepsOutsideOnes) {
    // Written before the load, because loading the scene also reads the file that the spawner's
    // reference names.
    Write("templates/props.json", R"({"templates": [{"id": "crate", "name": "Crate"}]})");
    const LoadResult result = LoadSceneText(engine, kScene, "scenes/t.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    engine.Tick(0.016f);
    const std::size_t rootsBefore = engine.ActiveScene().roots().size();
    // The two are world and spawner; the enemy would make three.
    EXPECT_EQ(rootsBefore, 2u);  // templates are never live

    const Spawner& spawner = *result.Object("spawner")->GetComponent<Spawner>();
    ASSERT_TRUE(spawner.prefab);
    // A template reference typed as a component reads its fields from the template.
    EXPECT_EQ(spawner.prefab->count, 4);
    EXPECT_EQ(spawner.prefab->label, "grunt");
    EXPECT_EQ(spawner.prefab->target.Get(), nullptr);  // inside the template: nothing live

    // Two copies, so that a reference leading into the wrong one can be told apart.
    Everything* first = Instantiate(engine, spawner.prefab);
    Everything* second = Instantiate(engine, spawner.prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    engine::SceneObject& weapon = *first->object().GetChild(0);
    EXPECT_EQ(first->object().name, "Enemy");
    EXPECT_EQ(first->count, 4);
    // Awake adds 1, so this shows that it ran exactly once on the copy; a second run would give 2.
    EXPECT_EQ(first->computedAtAwake, 1);
    EXPECT_EQ(first->target.Get(), &weapon);
    EXPECT_EQ(first->counter.Get(), weapon.GetComponent<Counter>());
    EXPECT_EQ(second->target.Get(), second->object().GetChild(0));
    engine::SceneObject* world = result.Object("world");
    EXPECT_EQ(first->steps[0].marker.Get(), world);

    // Bump goes to this copy's own weapon, Add 1 to the shared world. The second copy's weapon
    // must stay silent.
    first->onPoke.Raise();
    EXPECT_EQ(weapon.GetComponent<Counter>()->calls, (std::vector<std::string>{"Bump"}));
    EXPECT_EQ(world->GetComponent<Counter>()->total, 1);
    EXPECT_TRUE(second->object().GetChild(0)->GetComponent<Counter>()->calls.empty());

    engine::SceneObject* crate = Instantiate(engine, spawner.plain, world);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name, "Crate");
    // The third argument is the parent, so the crate hangs below world and not at the root.
    EXPECT_EQ(crate->parent(), world);
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

// One load gathers the failures of both fields, the other file and the templates, instead of
// stopping at the first.
TEST_F(TemplateTest, ReferencesIntoATemplateAndToMissingTemplatesAreErrors) {
    const LoadResult result = LoadSceneText(engine, R"json({
      "objects": [{"id": "a", "components": [
          {"type": "Everything", "fields": {"target": {"ref": "inner"}}},
          {"type": "Spawner", "fields": {"prefab": {"template": "nothing"},
                                         "plain": {"template": "box", "file": "templates/none.json"}}}]}],
      "templates": [{"id": "box", "children": [{"id": "inner"}]},
                    {"id": "broken", "components": [{"type": "Missing"}]}]
    })json",
                                            "scenes/t.json");
    const std::vector<std::string> texts = result.ErrorTexts();
    ASSERT_EQ(texts.size(), 5u) << ::testing::PrintToString(texts);
    // Looks through all the texts, so these checks do not depend on the order of the errors.
    const auto has = [&](const std::string& part) {
        for (const std::string& text : texts) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(
        has("scenes/t.json: object \"a\": field Everything.target: \"inner\" is inside "
            "template \"box\", which is never live"));
    EXPECT_TRUE(
        has("field Spawner.prefab: dangling reference: no template has the id \"nothing\""));
    EXPECT_TRUE(has("templates/none.json: cannot read the file: No such file or directory"));
    EXPECT_TRUE(has("scenes/t.json: object \"broken\": unknown component type \"Missing\""));
    // The broken template is still listed beside the box; its unknown component costs an error,
    // not the entry.
    ASSERT_EQ(result.templates.size(), 2u);
}

// A template is never built at load and its instances report nothing, so what is wrong in its
// tree outside the components has to be reported when its file loads, or never.
TEST_F(TemplateTest, MistakesAnywhereInATemplatesTreeAreReportedAtLoad) {
    const LoadResult result = LoadSceneText(engine, R"json({
      "templates": [{"id": "crate", "tag": 3, "transform": {"position": "up"},
                     "children": [{"id": "lid", "colour": "red", "active": "yes"},
                                  {"id": "hinge", "children": {"id": "pin"}},
                                  7]}]
    })json",
                                            "scenes/t.json");
    EXPECT_EQ(
        result.ErrorTexts(),
        (std::vector<std::string>{
            "scenes/t.json: object \"crate\": wrong kind: the tag must be a string, not the "
            "number 3",
            "scenes/t.json: object \"crate\": field transform.position: wrong kind: expected [x, "
            "y, z], got the string \"up\"",
            "scenes/t.json: object \"lid\": unknown key \"colour\" in an object",
            "scenes/t.json: object \"lid\": wrong kind: active must be true or false, not "
            "the string \"yes\"",
            "scenes/t.json: object \"hinge\": wrong kind: children must be a list of "
            "objects, not an object",
            "scenes/t.json: object \"(unnamed, 1 level below \"crate\")\": wrong kind: an "
            "object must be {\"id\": ..., \"name\": ..., ...}, not the number 7"}));
    ASSERT_EQ(result.templates.size(), 1u);
    capture.Clear();
    engine::SceneObject& made = result.templates.at("crate")->Instantiate(engine);
    EXPECT_EQ(made.children().size(), 2u);
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

// Makes `copies` copies of its template on its first frame; a template naming itself makes a
// world that multiplies every frame.
class Replicator : public Described<Replicator> {
  public:
    TemplateRef<> self;
    int copies = 0;

    template <class D>
    static void Describe(D& d) {
        d.Field("self", &Replicator::self).Field("copies", &Replicator::copies);
    }

  protected:
    void Start() override {
        for (int i = 0; i < copies; ++i) {
            Instantiate(engine(), self);
        }
    }
};

// Counts its frames: the run goes on beside the refused copies.
class FrameCounter : public Described<FrameCounter> {
  public:
    int frames = 0;
    template <class D>
    static void Describe(D&) {}

  protected:
    void Update() override { ++frames; }
};

TEST_F(TemplateTest, ASelfCopyingTemplateStopsAtTheLimitsWithOneLineAFrame) {
    Registry(engine).Add<Replicator>();
    Registry(engine).Add<FrameCounter>();
    // Each copy is a root and a child: two objects, and each makes three more copies.
    const LoadResult result = LoadSceneText(engine, R"json({
      "objects": [{"id": "clock", "components": [{"type": "FrameCounter"}]},
                  {"id": "seed", "components": [{"type": "Replicator",
                      "fields": {"self": {"template": "spore"}, "copies": 3}}]}],
      "templates": [{"id": "spore", "components": [{"type": "Replicator",
                         "fields": {"self": {"template": "spore"}, "copies": 3}}],
                     "children": [{"id": "stalk"}]}]})json",
                                            "scenes/t.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    engine.SetObjectLimits({.instantiatedPerFrame = 40, .alivePerEngine = 100});
    const std::string refusal =
        "instantiating template \"spore\" of scenes/t.json (2 objects) "
        "refused: past the limit of ";
    // Objects alive after each frame, and the refusals logged in it.
    const struct {
        std::size_t alive;
        std::vector<std::string> errors;
    } frames[] = {
        {2 + 6, {}},   // the seed's 3 copies
        {8 + 18, {}},  // 3 spores make 9 copies
        // 9 spores would make 27 copies (54 objects): 20 fit in the frame, so the 7th spore
        // stops after 2 and the last two at their first; said once, then counted.
        {26 + 40,
         {refusal + "40 objects instantiated in one frame",
          "2 more instantiations refused in this frame, past the same limits"}},
        // 20 new spores, 60 copies wanted: 17 reach 100 alive; the 6th spore and the 14 after
        // it are refused.
        {66 + 34,
         {refusal + "100 objects alive in one engine",
          "14 more instantiations refused in this frame, past the same limits"}},
        // The 17 new spores are all refused; after them nothing new starts.
        {100,
         {refusal + "100 objects alive in one engine",
          "16 more instantiations refused in this frame, past the same limits"}},
        {100, {}},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        capture.Clear();
        engine.Tick(0.016f);
        EXPECT_EQ(engine.ObjectCount(), frames[i].alive) << "frame " << i + 1;
        EXPECT_EQ(capture.Texts(log::Level::Error), frames[i].errors) << "frame " << i + 1;
    }
    EXPECT_EQ(result.Object("clock")->GetComponent<FrameCounter>()->frames,
              static_cast<int>(std::size(frames)));

    // Copies of live objects count their whole tree against the same limits; a refusal made
    // outside a frame's callbacks reaches the caller.
    engine.SetObjectLimits({.instantiatedPerFrame = 40, .alivePerEngine = 101});
    engine::SceneObject& spore = *engine.ActiveScene().roots().back();
    EXPECT_THROW(engine.Instantiate(spore), engine::InstantiationRefused);
    engine.SetObjectLimits({.instantiatedPerFrame = 40, .alivePerEngine = 102});
    EXPECT_EQ(engine.Instantiate(spore).children().size(), 1u);
    EXPECT_EQ(engine.ObjectCount(), 102u);
}

}  // namespace
}  // namespace vornik::scene_data
