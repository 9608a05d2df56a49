#pragma once

// The input script of a headless run: one command per line, "#" starts a comment.
//
//     frames N        run N frames
//     seconds S       run frames until S seconds of game time have passed (at least one frame;
//                     S at most a day)
//     press X Y       touch 0 goes down at (X, Y): screen pixels, origin at the bottom left
//     move X Y        touch 0 moves there
//     release         touch 0 goes up
//     press @Name     touch 0 goes down at the centre of the named object's screen rectangle
//     click @Name     press @Name, one frame, release
//     load NAME       load the build list's scene of that name (at the next frame, as a game's
//                     own load would)
//
// Input takes effect with the next frame that runs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace vornik::host {

struct ScriptCommand {
    enum class Kind { Frames, Seconds, Press, Move, Release, PressTarget, ClickTarget, Load };
    Kind kind = Kind::Frames;
    int frames = 0;
    float seconds = 0;
    glm::vec2 position{0};
    std::string target;  // the name after "@", or the scene's name for Load
    int line = 0;        // 1-based line in the script
};

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;
    // "<file>:<line>: <message>"
    std::string Text() const;
};

struct InputScript {
    std::string file;  // as messages name it
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;  // one per bad line; the good lines are kept
};

// A larger script is not read: a million lines of "frames 1", over an hour of a run.
inline constexpr std::uintmax_t kMaxInputScriptBytes = 8 * 1024 * 1024;

InputScript ParseInputScript(std::string_view text, std::string file);
// A script that cannot be read has one error at line 0.
InputScript LoadInputScript(const std::string& path);

}  // namespace vornik::host
