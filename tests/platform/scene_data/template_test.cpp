/*
 * Loads scenes whose templates are kept apart from the live objects, then makes copies of them and
 * checks where the references in each copy lead. A spawner in the scene holds the template
 * references, one into the same file and one into another, and Instantiate turns them into live
 * objects. References inside a template have to move to the copy, while those to live objects
 * outside stay shared. The other tests cover the errors reported for bad references and for
 * mistakes inside a template's tree.
 */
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
    // Comparing the whole list fixes the order too: an object's own keys come before its children,
    // and the children follow in file order. The last child is a bare 7 with no id, hence
    // "(unnamed)".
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
            "scenes/t.json: object \"(unnamed)\": wrong kind: an object must be {\"id\": "
            "..., \"name\": ..., ...}, not the number 7"}));
    ASSERT_EQ(result.templates.size(), 1u);
    // Drops the errors of the load, so that the check at the end sees just what instantiating
    // logs.
    capture.Clear();
    engine::SceneObject& made = result.templates.at("crate")->Instantiate(engine);
    // The lid and the hinge are built in spite of their bad keys; the 7 is left out.
    EXPECT_EQ(made.children().size(), 2u);
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

}  // namespace
}  // namespace vornik::scene_data
