/*
 * Parses small input scripts and checks the commands and errors that result. A script has one
 * command per line, and each line ends up as a command, an error or nothing, with line numbers
 * counted from 1 in the text as written. A bad line does not stop the parser, so commands and
 * errors can come back together; the caller has to look at the errors before relying on the
 * commands. Loading from a file reports failure in the same error list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host/input_script.h"

namespace vornik::host {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandWithCommentsAndBlankLines) {
    const InputScript script = ParseInputScript(
        "# a comment\n"
        "frames 3\n"
        "\n"
        "seconds 0.5   # half a second\n"
        "press 10 20.5\n"
        "  move 30 40\n"
        "release\n"
        "press @Play\n"
        "click @Next\n"
        "load level\n",
        "tour.txt");
    ASSERT_TRUE(script.errors.empty());
    ASSERT_EQ(script.commands.size(), 8u);
    EXPECT_EQ(script.commands[0].kind, Kind::Frames);
    EXPECT_EQ(script.commands[0].frames, 3);
    EXPECT_EQ(script.commands[0].line, 2);
    EXPECT_EQ(script.commands[1].kind, Kind::Seconds);
    EXPECT_FLOAT_EQ(script.commands[1].seconds, 0.5f);
    EXPECT_EQ(script.commands[2].kind, Kind::Press);
    EXPECT_EQ(script.commands[2].position, glm::vec2(10, 20.5f));
    EXPECT_EQ(script.commands[3].kind, Kind::Move);
    EXPECT_EQ(script.commands[4].kind, Kind::Release);
    // The @ decides between two kinds of press: with it the name is kept without the @, without it
    // two coordinates are read.
    EXPECT_EQ(script.commands[5].kind, Kind::PressTarget);
    EXPECT_EQ(script.commands[5].target, "Play");
    EXPECT_EQ(script.commands[6].kind, Kind::ClickTarget);
    EXPECT_EQ(script.commands[6].target, "Next");
    EXPECT_EQ(script.commands[6].line, 9);
    EXPECT_EQ(script.commands[7].kind, Kind::Load);
    EXPECT_EQ(script.commands[7].target, "level");
}

TEST(InputScript, BadLinesNameFileLineAndProblemAndTheRestIsKept) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 1", "unknown command \"jump\""},
        {"frames", "frames takes one whole number of frames"},
        {"frames 0", "frames takes one whole number of frames, at least 1"},
        {"frames 2.5", "frames takes one whole number"},
        {"seconds -1", "seconds takes one positive number"},
        {"seconds soon", "seconds takes one positive number"},
        {"seconds 1e9", "seconds takes one positive number of seconds, at most 86400"},
        {"seconds 3.4e38", "seconds takes one positive number of seconds, at most 86400"},
        {"press 10", "press takes X Y in screen pixels or @Name"},
        {"press 10 y", "press takes X Y"},
        {"press 1 2 3", "press takes X Y"},
        {"move @Button", "move takes X Y"},
        {"release now", "release takes nothing"},
        {"click 10 20", "click takes an object's name after @"},
        {"click @", "click takes an object's name after @"},
        {"press nan 1", "press takes X Y"},
        {"load", "load takes the name of one scene"},
        {"load level now", "load takes the name of one scene"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.line);
        const InputScript script =
            ParseInputScript(std::string("frames 1\n") + bad.line + "\nrelease\n", "s.txt");
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_EQ(script.errors[0].line, 2);
        EXPECT_EQ(script.errors[0].Text().rfind("s.txt:2: ", 0), 0u) << script.errors[0].Text();
        EXPECT_NE(script.errors[0].message.find(bad.message), std::string::npos)
            << script.errors[0].message;
        EXPECT_EQ(script.commands.size(), 2u);
    }
}

TEST(InputScript, AFileThatCannotBeReadIsOneErrorWithTheReason) {
    // /dev/zero never ends, so the loader must look at the type of the file before reading, and
    // must follow the link to do so.
    const std::filesystem::path zero =
        std::filesystem::path(::testing::TempDir()) / "input_script_test_zero.txt";
    // A link left by an interrupted run would make create_symlink throw.
    std::filesystem::remove(zero);
    std::filesystem::create_symlink("/dev/zero", zero);
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {"no/such/script.txt",
         "no/such/script.txt:0: cannot read the script: No such file or directory"},
        {zero.string(), zero.string() +
                            ":0: cannot read the script: it is a character device, not a "
                            "regular file"},
    };
    for (const auto& c : cases) {
        const InputScript script = LoadInputScript(c.path);
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_EQ(script.errors[0].Text(), c.text);
        EXPECT_TRUE(script.commands.empty());
    }
    // Removes the link itself, not the device it points to.
    std::filesystem::remove(zero);
}

// The input holds an escape sequence that clears a terminal, and a bell. Printed raw in an error
// message, they would act on the terminal of whoever runs the script.
TEST(InputScript, ControlCharactersOfTheScriptAreEscapedInMessages) {
    const InputScript script = ParseInputScript("go\x1b[2J\x07\n", "s.txt");
    ASSERT_EQ(script.errors.size(), 1u);
    // Both sides are needed: the raw byte is gone, and its readable form \x1b is there, so the
    // message still shows what the script contained.
    EXPECT_EQ(script.errors[0].Text().find('\x1b'), std::string::npos);
    EXPECT_NE(script.errors[0].Text().find("go\\x1b[2J\\x07"), std::string::npos)
        << script.errors[0].Text();
}

}  // namespace
}  // namespace vornik::host
