// Clip and controller files as an author writes them: every mistake is an AnimationFileError
// whose text starts with where in the file it is, and a well-formed pair reads back in full.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_file.h"

namespace vornik::animation {
namespace {

using nlohmann::json;

// A case has to name its parser because the same text can suit one and not the other: "length"
// belongs in a clip but is an unknown key in a controller.
enum class Kind { Clip, Controller };

// One row of the table. The text must be valid JSON, since only mistakes in the meaning of a file
// are tested here, and the expected place must be the complete path, not just its beginning.
struct BadCase {
    const char* what;
    Kind kind;
    const char* text;
    const char* where;  // the start of the message, before ": "
};

// Returns the message of the AnimationFileError that the chosen parser throws. The JSON itself is
// parsed before the try block, so a syntax slip in a row's text escapes as the library's own
// exception and fails the test instead of passing for the mistake under test.
std::string ErrorOf(Kind kind, const std::string& text) {
    // No callback, exceptions on, and comments in the text ignored.
    const json value = json::parse(text, nullptr, true, true);
    try {
        if (kind == Kind::Clip) {
            // The second argument is the root of the path in a message: a bad length is reported
            // at "a.json.length".
            ParseAnimationClip(value, "a.json");
        } else {
            ParseAnimatorController(value, "a.json");
        }
    } catch (const AnimationFileError& error) {
        return error.what();
    }
    // Matches no expected path, so a mistake that goes unnoticed fails its row and the output
    // shows that nothing was thrown.
    return "(no error)";
}

// The end of the path depends on the mistake. A missing key is reported at the object that lacks
// it, a wrong value or an unknown key at the key itself: a clip without a length fails at
// "a.json", one with the length "long" at "a.json.length". List items carry an index from zero, so
// the second event is "events[1]".
TEST(AnimationFileTest, EveryMistakeNamesWhereItIs) {
    // A curve key is an unnamed pair of time and value, so a fault inside it is reported at the
    // pair: "keys[0]" for a value of two components, "keys[1]" for a second pair that holds a time
    // alone. The event argument 4000000000 is a whole number but lies above 2147483647, the
    // largest 32-bit int.
    const BadCase cases[] = {
        // Clips.
        {"a clip that is a list", Kind::Clip, "[]", "a.json"},
        {"no length", Kind::Clip, R"({"name": "Found"})", "a.json"},
        {"a length in words", Kind::Clip, R"({"length": "long"})", "a.json.length"},
        {"a negative length", Kind::Clip, R"({"length": -0.5})", "a.json.length"},
        {"a name that is a number", Kind::Clip, R"({"name": 3, "length": 1})", "a.json.name"},
        {"loop as a word", Kind::Clip, R"({"length": 1, "loop": "yes"})", "a.json.loop"},
        {"curves that are not a list", Kind::Clip, R"({"length": 1, "curves": {}})",
         "a.json.curves"},
        {"a curve that is a string", Kind::Clip, R"({"length": 1, "curves": ["scale"]})",
         "a.json.curves[0]"},
        {"a curve without a property", Kind::Clip,
         R"({"length": 1, "curves": [{"path": "Icon", "keys": []}]})", "a.json.curves[0]"},
        {"a property that is not one of the three", Kind::Clip,
         R"({"length": 1, "curves": [{"property": "colour"}]})", "a.json.curves[0].property"},
        {"a key without a value", Kind::Clip,
         R"({"length": 1, "curves": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.5]]}]})",
         "a.json.curves[0].keys[1]"},
        {"a key whose value has two components", Kind::Clip,
         R"({"length": 1, "curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]})",
         "a.json.curves[0].keys[0]"},
        {"an event without a function", Kind::Clip, R"({"length": 1, "events": [{"time": 0}]})",
         "a.json.events[0]"},
        {"an event without a time", Kind::Clip,
         R"({"length": 1, "events": [{"function": "Play"}]})", "a.json.events[0]"},
        {"an event before the start", Kind::Clip,
         R"({"length": 1, "events": [{"time": -0.1, "function": "Play"}]})",
         "a.json.events[0].time"},
        {"an event after the end", Kind::Clip,
         R"({"length": 1, "events": [{"time": 0, "function": "A"}, {"time": 1.5, "function": "B"}]})",
         "a.json.events[1].time"},
        {"an event argument that is a list", Kind::Clip,
         R"({"length": 1, "events": [{"time": 0, "function": "Play", "argument": [1]}]})",
         "a.json.events[0].argument"},
        {"a whole-number argument beyond an int", Kind::Clip,
         R"({"length": 1, "events": [{"time": 0, "function": "Play", "argument": 4000000000}]})",
         "a.json.events[0].argument"},
        // Controllers.
        {"a misspelt key in a clip", Kind::Clip, R"({"length": 1, "lop": true})", "a.json.lop"},
        {"a misspelt key in a curve", Kind::Clip,
         R"({"length": 1, "curves": [{"property": "scale", "key": []}]})", "a.json.curves[0].key"},
        {"a misspelt key in an event", Kind::Clip,
         R"({"length": 1, "events": [{"time": 0, "function": "Play", "arg": 1}]})",
         "a.json.events[0].arg"},
        {"a controller that is a string", Kind::Controller, R"("Runner")", "a.json"},
        {"a clip where a controller belongs", Kind::Controller, R"({"name": "Found", "length": 1})",
         "a.json.length"},
        {"a misspelt key in a state", Kind::Controller,
         R"({"states": [{"name": "Idle", "sped": 2}]})", "a.json.states[0].sped"},
        {"a misspelt key in a transition", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "transitions": [{"from": "any", "to": "Idle",
                                                             "exit": 1}]})",
         "a.json.transitions[0].exit"},
        {"a parameter that is a string", Kind::Controller, R"({"parameters": ["run"]})",
         "a.json.parameters[0]"},
        {"a parameter without a name", Kind::Controller, R"({"parameters": [{"default": true}]})",
         "a.json.parameters[0]"},
        {"a parameter whose default is a number", Kind::Controller,
         R"({"parameters": [{"name": "run", "default": 1}]})", "a.json.parameters[0].default"},
        {"a state without a name", Kind::Controller, R"({"states": [{"speed": 1}]})",
         "a.json.states[0]"},
        {"two states of one name", Kind::Controller,
         R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "a.json.states[1].name"},
        {"a state's clip without a length", Kind::Controller,
         R"({"states": [{"name": "Idle", "clip": {"loop": true}}]})", "a.json.states[0].clip"},
        {"a speed in words", Kind::Controller, R"({"states": [{"name": "Idle", "speed": "fast"}]})",
         "a.json.states[0].speed"},
        {"an unknown default state", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "defaultState": "Run"})", "a.json.defaultState"},
        {"a transition to an unknown state", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Run"}]})",
         "a.json.transitions[0].to"},
        {"a transition from an unknown state", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Walk", "to": "Idle"}]})",
         "a.json.transitions[0].from"},
        {"a transition without a target", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "transitions": [{"from": "any"}]})",
         "a.json.transitions[0]"},
        {"a transition that is a number", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "transitions": [7]})", "a.json.transitions[0]"},
        {"a condition on an unknown parameter", Kind::Controller,
         R"({"parameters": [{"name": "run"}], "states": [{"name": "Idle"}, {"name": "Run"}],
             "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "jump"}]}]})",
         "a.json.transitions[0].conditions[0].parameter"},
        {"a condition value in words", Kind::Controller,
         R"({"parameters": [{"name": "run"}], "states": [{"name": "Idle"}],
             "transitions": [{"from": "any", "to": "Idle",
                              "conditions": [{"parameter": "run", "value": "on"}]}]})",
         "a.json.transitions[0].conditions[0].value"},
        {"an exit time in words", Kind::Controller,
         R"({"states": [{"name": "Idle"}], "transitions": [{"from": "any", "to": "Idle",
                                                             "exitTime": "end"}]})",
         "a.json.transitions[0].exitTime"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = ErrorOf(c.kind, c.text);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The added ": " forces the path to end there: a row that expects "a.json"
        // does not accept a message about "a.json.length".
        EXPECT_EQ(message.rfind(std::string(c.where) + ": ", 0), 0u) << message;
    }
}

// Gives each test a folder named after it and removes it with its contents afterwards, so tests
// running side by side do not touch each other's files.
class AnimationFileOnDisk : public ::testing::Test {
  protected:
    // Members are initialised before the constructor body runs, so the path is already set here
    // although it is declared further down.
    AnimationFileOnDisk() { std::filesystem::create_directories(folder); }
    ~AnimationFileOnDisk() override { std::filesystem::remove_all(folder); }

    // The temporary stream is closed at the end of its statement, so the text has been written out
    // before a loader opens the returned path.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << text;
        return file;
    }

    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("animation_file_test_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

// Whatever keeps a file from being read, both loaders must answer with an AnimationFileError and
// must return at all: the pipe and the device would block or feed a careless read forever.
TEST_F(AnimationFileOnDisk, FilesThatCannotBeReadNameTheFile) {
    const std::filesystem::path missing = folder / "missing.json";
    const std::filesystem::path broken = Write("broken.json", R"({"length": 1,)");
    // Well-formed JSON, but the number is beyond the largest double, about 1.8e308, so it fails on
    // its range and not on its syntax.
    const std::filesystem::path overflow = Write("overflow.json", R"({"length": 1e400})");
    // One byte more than the limit.
    const std::filesystem::path large =
        Write("large.json", std::string(kMaxAnimationFileBytes + 1, ' '));
    const std::filesystem::path fifo = folder / "fifo.json";
    // Nothing opens this pipe for writing, so an ordinary blocking open for reading would wait
    // without end. The assertion stops the test if the pipe was not made, since the row would then
    // only repeat the missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path zero = folder / "zero.json";
    std::filesystem::create_symlink("/dev/zero", zero);
    // The last entry is the folder itself, which exists but is a directory.
    for (const std::filesystem::path& file :
         {missing, broken, overflow, large, fifo, zero, folder}) {
        SCOPED_TRACE(file.string());
        try {
            LoadAnimationClip(file);
            // Reached only if the loader returned. It records the failure without leaving the
            // loop, so the remaining files are still tried.
            ADD_FAILURE() << "loaded";
        } catch (const AnimationFileError& error) {
            // The message has to carry the path as the caller gave it: for the link to the device
            // that is "zero.json", not the link's target.
            EXPECT_EQ(std::string(error.what()).rfind(file.string() + ": ", 0), 0u) << error.what();
        }
        // Here just the type of the error is checked, not its text.
        EXPECT_THROW(LoadAnimatorController(file), AnimationFileError);
    }
    // A load that throws nothing needs no failure here, because the loop above has already
    // reported it for this file.
    try {
        LoadAnimationClip(overflow);
    } catch (const AnimationFileError& error) {
        // The brace, the quoted key, the colon and the space fill 11 characters, so the number
        // begins at column 12, counted from 1.
        EXPECT_NE(std::string(error.what()).find("'1e400' at line 1, column 12"), std::string::npos)
            << error.what();
    }
}

// The two texts give some fields and leave out others, so defaults are checked along with values:
// an empty path, an event without an argument, a parameter that starts false, a state without a
// clip and a transition without an exit time.
TEST_F(AnimationFileOnDisk, AClipAndAControllerReadBackInFull) {
    const auto clip = LoadAnimationClip(Write("found.json", R"(// a comment is allowed
        {"name": "Found", "length": 0.5, "loop": false,
         "curves": [{"path": "Icon", "property": "scale",
                     "keys": [[0.5, [2, 2, 2]], [0, [1, 1, 1]]]},
                    {"property": "rotation", "keys": [[0, [0, 0, 90]]]}],
         "events": [{"time": 0.25, "function": "Strike", "argument": 3},
                    {"time": 0.5, "function": "Say", "argument": "done"},
                    {"time": 0, "function": "Begin"}]})"));
    EXPECT_EQ(clip->name, "Found");
    // This and the other fractions in the two files are exact in binary, so plain equality works
    // without a tolerance.
    EXPECT_EQ(clip->length, 0.5f);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 2u);
    EXPECT_EQ(clip->curves[0].path, "Icon");
    EXPECT_EQ(clip->curves[0].property, TransformProperty::Scale);
    ASSERT_EQ(clip->curves[0].keys.size(), 2u);
    EXPECT_EQ(clip->curves[0].keys[0].time, 0.0f) << "keys are sorted by time";
    EXPECT_EQ(clip->curves[0].keys[1].value, glm::vec3(2, 2, 2));
    EXPECT_EQ(clip->curves[1].path, "") << "no path: the object itself";
    EXPECT_EQ(clip->curves[1].property, TransformProperty::Rotation);
    // Unlike the keys, the events keep the order of the file: the one at time 0 stays last.
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].functionName, "Strike");
    // std::get throws if the variant holds another type, so this also proves that 3 was read as an
    // int.
    EXPECT_EQ(std::get<int>(clip->events[0].argument), 3);
    EXPECT_EQ(std::get<std::string>(clip->events[1].argument), "done");
    // A left-out argument is its own state, distinct from 0 and from an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events[2].argument));

    const auto controller = LoadAnimatorController(Write("runner.json", R"({
        "name": "Runner", "parameters": [{"name": "run"}, {"name": "hit", "default": true}],
        "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                   {"name": "Run", "speed": 1.5}],
        "defaultState": "Run",
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "run"}]},
                        {"from": "any", "to": "Idle",
                         "conditions": [{"parameter": "hit", "value": false}], "exitTime": 0.75}]})"));
    EXPECT_EQ(controller->name, "Runner");
    ASSERT_EQ(controller->parameters.size(), 2u);
    EXPECT_FALSE(controller->parameters[0].defaultValue);
    EXPECT_TRUE(controller->parameters[1].defaultValue);
    ASSERT_EQ(controller->states.size(), 2u);
    // Must stop the test on null, since the next line dereferences the clip.
    ASSERT_NE(controller->states[0].clip, nullptr);
    EXPECT_TRUE(controller->states[0].clip->loop);
    // A state without a clip is valid and keeps a null pointer, so code that uses states has to
    // allow for it.
    EXPECT_EQ(controller->states[1].clip, nullptr);
    EXPECT_EQ(controller->states[1].speed, 1.5f);
    // State names are turned into indices in file order: "Idle" is 0 and "Run" is 1, here and in
    // the transitions below.
    EXPECT_EQ(controller->defaultState, 1);
    ASSERT_EQ(controller->transitions.size(), 2u);
    EXPECT_EQ(controller->transitions[0].from, 0);
    EXPECT_EQ(controller->transitions[0].to, 1);
    // The file gives this condition no value, which means true.
    EXPECT_TRUE(controller->transitions[0].conditions[0].value);
    EXPECT_FALSE(controller->transitions[0].hasExitTime);
    // The word "any" becomes a constant of its own instead of an index into the states.
    EXPECT_EQ(controller->transitions[1].from, AnimatorTransition::kAnyState);
    EXPECT_FALSE(controller->transitions[1].conditions[0].value);
    EXPECT_TRUE(controller->transitions[1].hasExitTime);
    EXPECT_EQ(controller->transitions[1].exitTime, 0.75f);
}

}  // namespace
}  // namespace vornik::animation
