/*
 * Turns script text into a list of commands and a list of errors, without running anything.
 * LoadInputScript reads the file and hands its text to ParseInputScript, which cuts it into lines,
 * strips comments, splits the rest into words and picks a branch by the first word. A branch
 * checks its arguments before it stores the command, so a bad line adds an error and no command,
 * and parsing goes on with the next line.
 */
#include "platform/host/input_script.h"

#include "platform/files/printable.h"
#include "platform/files/read_file.h"

#include <charconv>
#include <cmath>

namespace vornik::host {
namespace {

// A day of game time. The host counts the frames of a wait in an int, which far longer waits
// (a mistyped exponent) would overflow; a script this long is a mistake anyway.
constexpr float kMaxSeconds = 86400;

// The words are views into line, so they last only as long as the script's text. A carriage return
// counts as a blank, which lets files with CRLF line ends parse like the others.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        // Trailing blanks leave end equal to at, and no empty word is stored for them.
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

// The whole word must be a number, so "0.5s" fails. The isfinite test is needed because from_chars
// accepts "inf" and "nan".
bool ParseFloat(std::string_view text, float& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// "1.5" and "30x" fail because characters are left over, and a number too large for an int fails
// through the error code.
bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string ScriptError::Text() const {
    // The file's own words are echoed in messages: its control characters must not reach a
    // terminal.
    return files::Printable(file + ":" + std::to_string(line) + ": " + message);
}

InputScript ParseInputScript(std::string_view text, std::string file) {
    InputScript script;
    script.file = std::move(file);
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no newline left, find returns npos and min turns it into the text's size, so a last
        // line without a line end is still parsed.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines are counted too, which keeps the numbers in messages equal to
        // those an editor shows.
        ++number;
        // The cut is made wherever the "#" stands, even inside a word: "press @A#1" asks for the
        // target "A".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        const auto fail = [&](std::string message) {
            script.errors.push_back(ScriptError{script.file, number, std::move(message)});
        };
        const std::string_view verb = words[0];
        const std::size_t arguments = words.size() - 1;
        ScriptCommand command;
        command.line = number;
        if (verb == "frames") {
            // ParseInt writes straight into the command, which does no harm on failure since the
            // command is then not stored.
            if (arguments != 1 || !ParseInt(words[1], command.frames) || command.frames < 1) {
                fail("frames takes one whole number of frames, at least 1 (frames 30)");
            } else {
                command.kind = ScriptCommand::Kind::Frames;
                script.commands.push_back(command);
            }
        } else if (verb == "seconds") {
            // Exactly 86400 is accepted; 0, negative numbers and "1e9" are refused.
            if (arguments != 1 || !ParseFloat(words[1], command.seconds) ||
                !(command.seconds > 0) || command.seconds > kMaxSeconds) {
                fail("seconds takes one positive number of seconds, at most " +
                     std::to_string(static_cast<int>(kMaxSeconds)) + " (seconds 0.5)");
            } else {
                command.kind = ScriptCommand::Kind::Seconds;
                script.commands.push_back(command);
            }
        } else if (verb == "press" || verb == "move" || verb == "click") {
            // The @Name form is tried first. A lone "@" and "move @Name" fall through to the
            // coordinate branch, which refuses them for having one argument instead of two.
            if (arguments == 1 && words[1].starts_with('@') && words[1].size() > 1 &&
                verb != "move") {
                command.kind = verb == "press" ? ScriptCommand::Kind::PressTarget
                                               : ScriptCommand::Kind::ClickTarget;
                command.target = std::string(words[1].substr(1));
                script.commands.push_back(command);
            } else if (verb == "click") {
                // There is no coordinate form of click, so "click 10 20" ends here.
                fail("click takes an object's name after @ (click @PlayButton)");
            } else if (arguments != 2 || !ParseFloat(words[1], command.position.x) ||
                       !ParseFloat(words[2], command.position.y)) {
                fail(std::string(verb) + " takes X Y in screen pixels" +
                     (verb == "press" ? " or @Name (press 100 200, press @PlayButton)"
                                      : " (move 120 200)"));
            } else {
                command.kind =
                    verb == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Move;
                script.commands.push_back(command);
            }
        } else if (verb == "release") {
            if (arguments != 0) {
                fail("release takes nothing");
            } else {
                command.kind = ScriptCommand::Kind::Release;
                script.commands.push_back(command);
            }
        } else if (verb == "load") {
            if (arguments != 1) {
                fail("load takes the name of one scene of the build list (load level)");
            } else {
                command.kind = ScriptCommand::Kind::Load;
                // Only the name is stored; whether such a scene exists is not checked while
                // parsing.
                command.target = std::string(words[1]);
                script.commands.push_back(command);
            }
        } else {
            fail("unknown command \"" + std::string(verb) +
                 "\" (frames, seconds, press, move, release, click, load)");
        }
        if (end == text.size()) {
            break;
        }
    }
    return script;
}

InputScript LoadInputScript(const std::string& path) {
    const files::ReadResult read = files::ReadFile(path, kMaxInputScriptBytes);
    if (!read) {
        InputScript script;
        script.file = path;
        script.errors.push_back(
            ScriptError{path, 0, "cannot read the script: " + read.error->Describe()});
        return script;
    }
    return ParseInputScript(read.contents, path);
}

}  // namespace vornik::host
