/*
 * Tests of loading a scene from JSON text or from a file into an engine. Each test starts with a
 * fresh assets folder and an engine that already knows the test component types, then loads a
 * scene and reads the outcome from the returned result: the objects by id and the list of errors.
 * Loading is expected to carry on past a mistake in one object, so many tests put a good object
 * beside the broken one and check both. Errors are compared as text, which makes the wording of
 * the loader's messages part of what is tested here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene_data/scene_file.h"
#include "tests/platform/scene_data/assets_fixture.h"
#include "tests/platform/scene_data/test_components.h"

namespace vornik::scene_data {
namespace {

using testing::Counter;
using testing::Everything;

// The base class has created the temporary folder and made it the assets folder before the members
// and constructor body here run, so files can be written straight away.
class SceneFileTest : public testing::AssetsFixture {
  protected:
    SceneFileTest() {
        // A component type the registry does not know is a load error, as the "unknown type" case
        // shows, so registration has to come before the first load.
        testing::RegisterTestComponents(Registry(engine));
        // kScene names these two files as materials. Without them its load would report missing
        // assets and the tests that need a clean result would stop.
        Write("haptics/wood.json", "{\"wood\": true}");
        Write("haptics/sand.json", "{\"sand\": true}");
    }

    // Declared before the engine, so it is built first and destroyed last, and covers the engine's
    // whole life.
    log::Capture capture;
    engine::Engine engine;
};

// The root's fields refer to "child", which stands further down in the file, and one step's marker
// refers back to the root itself, so references have to be resolved across the whole file and not
// in reading order.
constexpr const char* kScene = R"json({
  // Comments are allowed.
  "objects": [
    {"id": "root", "name": "Root", "tag": "Player",
     "transform": {"position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]}, "scale": [2, 2, 2]},
     "components": [
       {"type": "Everything", "fields": {
          "flag": true, "count": 3, "speed": 2.5, "label": "hello", "colour": "green",
          "tint": "#ff000080", "size": [4, 5], "offset": [1, 0, -1], "turn": [0, 0, 0, 1],
          "target": {"ref": "child"}, "counter": {"ref": "child", "component": "Counter"},
          "materials": [{"asset": "haptics/wood.json"}, null, {"asset": "haptics/sand.json"}],
          "steps": [{"label": "a", "seconds": 0.5, "marker": {"ref": "root"}}],
          "numbers": [1, 2, 3], "secret": 42,
          "onPoke": [{"target": {"ref": "child", "component": "Counter"},
                      "operation": "Add", "argument": 5},
                     {"target": {"ref": "child"}, "operation": "Say", "argument": "hi"}]}}],
     "children": [
       {"id": "child", "name": "Child", "active": false,
        "components": [{"type": "Counter", "enabled": false}]}]}
  ]
})json";

TEST_F(SceneFileTest, LoadsObjectsFieldsAndReferences) {
    // The text comes from memory. The path is not written to disk in this test and serves as the
    // scene's name in messages.
    const LoadResult result = LoadSceneText(engine, kScene, "scenes/round.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    engine::SceneObject* root = result.Object("root");
    engine::SceneObject* child = result.Object("child");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(root->name, "Root");
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->transform().localPosition, glm::vec3(1, 2, 3));
    EXPECT_NEAR(root->transform().forward().x, 1.0f, 1e-5f);  // turned 90 degrees about y
    EXPECT_EQ(root->transform().localScale, glm::vec3(2));
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->parent(), root);
    EXPECT_FALSE(child->GetComponent<Counter>()->enabled());

    const Everything& e = *root->GetComponent<Everything>();
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.speed, 2.5f);
    EXPECT_EQ(e.label, "hello");
    EXPECT_EQ(e.colour, testing::Colour::green);
    // The colour is written as red, green, blue, alpha, two hex digits each: "#ff000080" has alpha
    // 0x80 = 128, which is 128/255 or about 0.502, and red 0xff, which is exactly 1.
    EXPECT_NEAR(e.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e.tint.r, 1.0f);
    EXPECT_EQ(e.size, glm::vec2(4, 5));
    EXPECT_EQ(e.target.Get(), child);
    EXPECT_EQ(e.counter.Get(), child->GetComponent<Counter>());
    ASSERT_EQ(e.materials.size(), 3u);
    ASSERT_NE(e.materials[0], nullptr);
    // The asset's name is its file name without folder or extension.
    EXPECT_EQ(e.materials[0]->name, "wood");
    EXPECT_EQ(e.materials[1], nullptr);  // an absent entry keeps its place
    EXPECT_EQ(e.materials[2]->name, "sand");
    ASSERT_EQ(e.steps.size(), 1u);
    EXPECT_EQ(e.steps[0].seconds, 0.5f);
    EXPECT_EQ(e.steps[0].marker.Get(), root);
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.secret(), 42);

    // The same file named twice gives the same asset (players compare materials by identity).
    const LoadResult again = LoadSceneText(engine, kScene, "scenes/round.json");
    // This loads the scene a second time into the same engine. The first load's objects must stay
    // alive beside the new ones, because `e` is still read here and below.
    EXPECT_EQ(again.Object("root")->GetComponent<Everything>()->materials[0], e.materials[0]);

    // Written back, the fields read the same way.
    const auto written = DescriptorOf<Everything>().WriteFields(&e, WriteContext{engine});
    EXPECT_EQ(written["colour"], "green");
    EXPECT_EQ(written["materials"][0]["asset"], "haptics/wood.json");
    // The reference is written with the object's name, "Child", and not with the id "child" that
    // the file used.
    EXPECT_EQ(written["target"]["ref"], "Child");
}

// Raising the event calls its bindings in the order of the file. The second one names no component
// and still finds "Say" on the child's Counter. The child is inactive and its Counter disabled,
// which does not hold the calls back. Only "Add" changes the total, hence 5.
TEST_F(SceneFileTest, ASceneEventBindingCallsTheOperationWithItsConstant) {
    const LoadResult result = LoadSceneText(engine, kScene, "scenes/round.json");
    ASSERT_TRUE(result.ok());
    Everything& e = *result.Object("root")->GetComponent<Everything>();
    Counter& counter = *result.Object("child")->GetComponent<Counter>();
    e.onPoke.Raise();
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Add 5", "Say hi"}));
    EXPECT_EQ(counter.total, 5);
}

// One broken thing per case; a good object beside it must still load with its field.
struct BadCase {
    // Shown by the trace when a check fails, to tell which row it was.
    const char* what;
    const char* object;  // the broken object's JSON, or a whole file when it starts with '!'
    // Looked for anywhere in the error's text, so a row may leave out the file and object at the
    // front or a tail that does not matter.
    const char* expected;
};

// Each row must give exactly one error. The object text is pasted into a list, so a row may hold
// several objects separated by commas, as the duplicate id rows do. The numeric rows sit between
// two limits: 1e308 and 1e39 fit a double but not a float (at most about 3.4e38), and
// 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit number but not a signed one.
const BadCase kBadCases[] = {
    {"unknown type", R"({"id": "bad", "components": [{"type": "Nope"}]})",
     "scenes/bad.json: object \"bad\": unknown component type \"Nope\""},
    {"unknown field",
     R"({"id": "bad", "components": [{"type": "Counter", "fields": {"totl": 1}}]})",
     "scenes/bad.json: object \"bad\": field Counter.totl: unknown field: Counter has no field "
     "\"totl\""},
    {"wrong kind",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"speed": "fast"}}]})",
     "scenes/bad.json: object \"bad\": field Everything.speed: wrong kind: expected a number, got "
     "the string \"fast\""},
    {"wrong kind in a list",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"numbers": [1, "x"]}}]})",
     "scenes/bad.json: object \"bad\": field Everything.numbers[1]: wrong kind: expected a whole "
     "number"},
    {"unknown enum name",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"colour": "blue"}}]})",
     "field Everything.colour: \"blue\" is not a Colour (one of yellow, green, red)"},
    {"dangling reference",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"target": {"ref": "gone"}}}]})",
     "scenes/bad.json: object \"bad\": field Everything.target: dangling reference: no object has "
     "the id \"gone\" in this file"},
    {"missing component",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"counter": {"ref": "good"}}}]})",
     "field Everything.counter: object \"good\" has no Counter component"},
    {"asset escaping the folder",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"materials": [{"asset": "../secret.json"}]}}]})",
     "scenes/bad.json: object \"bad\": field Everything.materials[0]: asset path "
     "\"../secret.json\" leaves the assets folder"},
    {"absolute asset path",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"materials": [{"asset": "/etc/passwd"}]}}]})",
     "field Everything.materials[0]: asset path \"/etc/passwd\" is absolute"},
    {"missing asset",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"materials": [{"asset": "haptics/none.json"}]}}]})",
     "field Everything.materials[0]: cannot load text asset \"haptics/none.json\""},
    {"unknown operation",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"onPoke": [{"target": {"ref": "good", "component": "Everything"}, "operation": "Fly"}]}}]})",
     "field Everything.onPoke[0]: Everything has no operation \"Fly\""},
    {"a number beyond a float",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"speed": 1e308}}]})",
     "field Everything.speed: out of range: 1e+308 does not fit the field"},
    {"a vector element beyond a float",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"offset": [0, -1e300, 0]}}]})",
     "field Everything.offset: out of range"},
    {"a transform beyond a float", R"({"id": "bad", "transform": {"scale": [1, 1e39, 1]}})",
     "object \"bad\": field transform.scale: out of range"},
    {"an enum number that names no value",
     R"({"id": "bad", "components": [{"type": "Everything", "fields": {"colour": 7}}]})",
     "field Everything.colour: out of range: 7 is not the number of a Colour (one of yellow = 0"},
    {"an argument to an operation that takes none",
     R"({"id": "bad", "components": [{"type": "Counter"}, {"type": "Everything", "fields": {"onPoke": [{"target": {"ref": "bad", "component": "Counter"}, "operation": "Bump", "argument": 1}]}}]})",
     "field Everything.onPoke[0]: Counter.Bump takes no argument"},
    {"an argument beyond a float",
     R"({"id": "bad", "components": [{"type": "Counter"}, {"type": "Everything", "fields": {"onPoke": [{"target": {"ref": "bad", "component": "Counter"}, "operation": "Scale", "argument": 1e300}]}}]})",
     "field Everything.onPoke[0]: out of range: the argument"},
    {"a whole-number argument beyond a signed 64-bit number",
     R"({"id": "bad", "components": [{"type": "Counter"}, {"type": "Everything", "fields": {"onPoke": [{"target": {"ref": "bad", "component": "Counter"}, "operation": "Add", "argument": 18446744073709551615}]}}]})",
     "field Everything.onPoke[0]: out of range: the argument 18446744073709551615"},
    {"duplicate id", R"({"id": "bad"}, {"id": "bad"})",
     "scenes/bad.json: object \"bad\": duplicate id"},
    {"an id used three times, said once", R"({"id": "bad"}, {"id": "bad"}, {"id": "bad"})",
     "scenes/bad.json: object \"bad\": duplicate id"},
    {"malformed JSON", "!{\"objects\": [", "scenes/bad.json: malformed JSON: "},
};

// A duplicated id is reported, and what names it, from anywhere in the file, reaches the first
// object that has it: the later ones are loaded but cannot be referred to.
TEST_F(SceneFileTest, AReferenceToADuplicatedIdReachesTheFirstObject) {
    // The pointer stands before both twins, so neither is known yet when its fields are read, and
    // the two kinds of reference, to an object and to a component, must both settle on the first.
    const LoadResult result = LoadSceneText(engine, R"({"objects": [
        {"id": "pointer", "components": [{"type": "Everything", "fields": {
            "target": {"ref": "twin"}, "counter": {"ref": "twin", "component": "Counter"}}}]},
        {"id": "twin", "name": "First", "components": [{"type": "Counter"}]},
        {"id": "twin", "name": "Second", "components": [{"type": "Counter"}]}]})",
                                            "scenes/twins.json");
    // Two objects share the id and that makes one error; the references to it add none.
    ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.ErrorTexts());
    const Everything* pointer = result.Object("pointer")->GetComponent<Everything>();
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->target.Get(), nullptr);
    EXPECT_EQ(pointer->target->name, "First") << "a forward reference";
    ASSERT_NE(pointer->counter.Get(), nullptr);
    EXPECT_EQ(pointer->counter->object().name, "First");
    EXPECT_EQ(result.Object("twin")->name, "First");
    // The pointer and both twins.
    EXPECT_EQ(engine.ActiveScene().roots().size(), 3u) << "the second is still loaded";
}

TEST_F(SceneFileTest, ErrorsNameFileObjectAndFieldAndTheRestStillLoads) {
    for (const BadCase& bad : kBadCases) {
        SCOPED_TRACE(bad.what);
        // The engine and the capture are shared by all rows, so earlier lines are dropped to make
        // the log check below see this row's load alone.
        capture.Clear();
        // A row starting with '!' is used as the whole file, without the mark. Otherwise the row's
        // object is put in front of a good one: {"id": "bad"} becomes {"objects": [{"id": "bad"},
        // {"id": "good", ...}]}.
        const std::string text =
            bad.object[0] == '!'
                ? std::string(bad.object + 1)
                : std::string(R"({"objects": [)") + bad.object +
                      R"(, {"id": "good", "components": [{"type": "Everything", "fields": {"count": 5}}]}]})";
        const LoadResult result = LoadSceneText(engine, text, "scenes/bad.json");
        ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.ErrorTexts());
        EXPECT_NE(result.errors[0].Text().find(bad.expected), std::string::npos)
            << result.errors[0].Text();
        // An error is both returned and logged, with the same text.
        EXPECT_TRUE(capture.Contains(log::Level::Error, result.errors[0].Text()));
        // A file that does not parse has no objects at all, so there is no good one to look for.
        if (bad.object[0] != '!') {
            ASSERT_NE(result.Object("good"), nullptr);
            ASSERT_NE(result.Object("good")->GetComponent<Everything>(), nullptr);
            EXPECT_EQ(result.Object("good")->GetComponent<Everything>()->count, 5);
        }
    }
}

// Whatever stands at the path, the load ends at once with one error that says why.
TEST_F(SceneFileTest, AFileThatCannotBeReadIsReportedWithTheReasonAndBuildsNothing) {
    // Neither mkfifo nor create_symlink makes the parent folder, unlike Write, so it has to exist
    // first.
    std::filesystem::create_directories(folder / "scenes");
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // here does. A loader that opened it that way before looking at its type would hang the test.
    ASSERT_EQ(::mkfifo((folder / "scenes/fifo.json").c_str(), 0600), 0);
    // Reading this would never come to an end. The link is followed, so the error speaks of the
    // character device and not of a link.
    std::filesystem::create_symlink("/dev/zero", folder / "scenes/zero.json");
    // One byte past the limit, the smallest size that must be refused: 16 777 216 + 1 = 16 777
    // 217.
    Write("scenes/huge.json", std::string(kMaxSceneFileBytes + 1, ' '));
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {"scenes/missing.json", "cannot read the file: No such file or directory"},
        {"scenes/fifo.json", "cannot read the file: it is a FIFO, not a regular file"},
        {"scenes/zero.json", "cannot read the file: it is a character device, not a regular file"},
        {"scenes/huge.json",
         "cannot read the file: it is 16 777 217 bytes, more than the limit of 16 777 216 bytes"},
    };
    for (const auto& c : cases) {
        const LoadResult result = LoadSceneFile(engine, c.file);
        ASSERT_EQ(result.errors.size(), 1u) << c.file;
        EXPECT_EQ(result.errors[0].Text(), c.file + ": " + c.error);
        // No load in this test succeeds, so the scene stays empty from the first case to the last.
        EXPECT_TRUE(engine.ActiveScene().roots().empty());
    }
}

// 1e999 is past the largest double, about 1.8e308, so the JSON parser itself fails and no object
// or field can be named. That differs from 1e308 in the table above, which parses and is refused
// by the field.
TEST_F(SceneFileTest, ANumberTooLargeForADoubleNamesItsLineAndColumn) {
    const LoadResult result = LoadSceneText(
        engine, "{\"objects\": [\n  {\"transform\": {\"position\": [1, 1e999, 0]}}]}", "s.json");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].Text(),
              "s.json: malformed JSON: [json.exception.out_of_range.406] number overflow parsing "
              "'1e999' at line 2, column 34");
}

TEST_F(SceneFileTest, ControlCharactersFromTheFileAreEscapedInMessages) {
    // In a raw string the backslashes reach the JSON parser, which turns them into a real escape
    // character, a zero byte and a line break. The zero byte also shows that the id is not cut
    // short there, as it would be if handled as a C string.
    const LoadResult result = LoadSceneText(
        engine, R"({"objects": [{"id": "a\u001b[2Jb\u0000", "components": [{"type": "Nope\n"}]}]})",
        "s.json");
    ASSERT_EQ(result.errors.size(), 1u);
    const std::string text = result.errors[0].Text();
    EXPECT_NE(text.find("a\\x1b[2Jb\\x00"), std::string::npos) << text;
    EXPECT_NE(text.find("Nope\\n"), std::string::npos) << text;
    // Covers the whole message, not just the two quoted parts. The cast matters where char is
    // signed: a byte of 0x80 or more would otherwise be negative and fail the comparison.
    for (const char c : text) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << text;
    }
}

// Keeps its object across scene loads when it wakes.
class Keeper : public Described<Keeper> {
  public:
    // No fields to fill from a file.
    template <class D>
    static void Describe(D&) {}

  protected:
    // Moves the object from the active scene to the kept one, which is where the test below looks
    // for it after each load.
    void Awake() override { engine().KeepAcrossLoads(object()); }
};

TEST_F(SceneFileTest, BuildListLoadsFilesAndKeptObjectsSurvive) {
    // The fixture registers the shared test components only, so this one has to be added before a
    // file that names it is loaded.
    Registry(engine).Add<Keeper>();
    Write("scenes/first.json", R"({"objects": [{"id": "keeper", "components": [{"type": "Keeper"}]},
                                               {"id": "plain"}]})");
    Write("scenes/second.json", R"({"objects": [{"id": "other", "name": "Other"}]})");
    // LoadScene takes an index into this list: 0 is first.json and 1 is second.json.
    engine.SetBuildList({SceneFile("scenes/first.json"), SceneFile("scenes/second.json")});
    engine.LoadScene(0);
    engine.Tick(0.016f);
    // The scene takes its name from the file, without folder and extension.
    EXPECT_EQ(engine.ActiveScene().name(), "first");
    ASSERT_EQ(engine.KeptScene().roots().size(), 1u);
    engine.LoadScene(1);
    engine.Tick(0.016f);
    EXPECT_EQ(engine.ActiveScene().name(), "second");
    // "plain" went away with the first scene, which leaves "Other" alone.
    ASSERT_EQ(engine.ActiveScene().roots().size(), 1u);
    EXPECT_EQ(engine.ActiveScene().roots()[0]->name, "Other");
    ASSERT_EQ(engine.KeptScene().roots().size(), 1u);
    // The file gives this object an id but no name, and the id stands in for it.
    EXPECT_EQ(engine.KeptScene().roots()[0]->name, "keeper");
    EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

// Each level of nesting is a level of recursion in the loader and in the engine's hierarchy
// walks; a file nesting without end must not take the stack with it.
TEST_F(SceneFileTest, ObjectsNestedBeyondTheLimitAreLeftOutWithAnError) {
    // Built from the inside out: each pass wraps the text so far in one more parent, so the leaf
    // ends up 1000 levels below the outermost object, far past the limit of 100.
    std::string deep = R"({"id": "leaf"})";
    for (int i = 0; i < 1000; ++i) {
        deep = R"({"name": "level", "children": [)" + deep + "]}";
    }
    const std::string text =
        R"({"objects": [)" + deep + R"(, {"id": "good", "components": [{"type": "Everything"}]}]})";
    const LoadResult result = LoadSceneText(engine, text, "scenes/deep.json");
    // One error for the whole branch that is cut off, not one for each object in it.
    ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.ErrorTexts());
    EXPECT_NE(result.errors[0].Text().find("objects nest at most 100 levels deep"),
              std::string::npos)
        << result.errors[0].Text();
    // The leaf lies in the part left out, while the object after the deep tree loads as usual.
    EXPECT_EQ(result.Object("leaf"), nullptr);
    EXPECT_NE(result.Object("good"), nullptr);
    // Runs a frame over the shortened tree, which is still nested as deep as the limit lets it be.
    engine.Tick(0.016f);

    // Objects without id or name are told apart by where they are in their tree.
    std::string unnamed = "{}";
    // 150 wrappers around one empty object make a chain of 151, at levels 1 to 151 below "top".
    // Levels 1 to 100 are kept and the other 51 are left out. The error names the last one kept,
    // whose children are missing, by its distance from the nearest ancestor that has an id.
    for (int i = 0; i < 150; ++i) {
        unnamed = R"({"children": [)" + unnamed + "]}";
    }
    const LoadResult nameless =
        LoadSceneText(engine, R"({"objects": [{"id": "top", "children": [)" + unnamed + "]}]}",
                      "scenes/deep.json");
    ASSERT_EQ(nameless.errors.size(), 1u) << ::testing::PrintToString(nameless.ErrorTexts());
    EXPECT_EQ(nameless.errors[0].Text(),
              "scenes/deep.json: object \"(unnamed, 100 levels below \"top\")\": objects nest "
              "at most 100 levels deep; the children of this one, 100 levels below \"top\", are "
              "left out");
}

}  // namespace
}  // namespace vornik::scene_data
