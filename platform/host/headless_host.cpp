/*
 * Drives an engine without a window, in frames of one fixed length and with a single simulated
 * finger. Run takes a script's commands in order and passes them to the methods that scripts and
 * code share. Time passes only in Frames, which Seconds also ends in; a press, move or release
 * changes the input without running a frame. Touch actions are traced after the input has received
 * them.
 */
#include "platform/host/headless_host.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/host/target_resolver.h"

namespace vornik::host {
namespace {
constexpr int kTouch = 0;
}

HeadlessHost::HeadlessHost(engine::Engine& engine, HeadlessOptions options)
    : _options(options), _session(engine, options.device) {
    // Seconds divides by frameTime, so a zero, negative, infinite or NaN value is replaced by 1/60
    // s.
    if (!(std::isfinite(_options.frameTime) && _options.frameTime > 0)) {
        _options.frameTime = 1.0f / 60.0f;
    }
}

void HeadlessHost::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // A tick given in the options replaces the engine's own Tick call, so advancing the engine
        // is then up to it.
        if (_options.tick) {
            _options.tick(_options.frameTime);
        } else {
            engine().Tick(_options.frameTime);
        }
    }
}

// Part frames round up and at least one frame runs: at 1/60 s, 0.51 s is 30.6 and gives 31 frames,
// while zero or negative seconds give 1.
void HeadlessHost::Seconds(float seconds) {
    // A small tolerance, so 0.5 s at 1/60 s is 30 frames and not 31 through rounding.
    const double frames = std::ceil(static_cast<double>(seconds) / _options.frameTime - 1e-4);
    // Not a number, or more frames than an int counts (a call from code: scripts stop at a
    // day), runs what can be run rather than converting out of range.
    const double bounded = std::isnan(frames) ? 1.0 : std::clamp(frames, 1.0, 2147483647.0);
    Frames(static_cast<int>(bounded));
}

void HeadlessHost::TraceInput(std::string_view action, glm::vec2 position,
                              std::string_view target) {
    nlohmann::ordered_json details;
    details["action"] = action;
    details["finger"] = kTouch;
    // A release has no position of its own; Release passes an empty one, which would read as a
    // touch at 0, 0.
    if (action != "release") {
        details["x"] = position.x;
        details["y"] = position.y;
    }
    if (!target.empty()) {
        details["target"] = target;
    }
    trace().Write("input", details);
}

void HeadlessHost::Press(glm::vec2 position) {
    engine().input().PressTouch(kTouch, position);
    _touchDown = true;
    TraceInput("press", position);
}

void HeadlessHost::Move(glm::vec2 position) {
    engine().input().MoveTouch(kTouch, position);
    TraceInput("move", position);
}

void HeadlessHost::Release() {
    engine().input().ReleaseTouch(kTouch);
    _touchDown = false;
    TraceInput("release", {});
}

// The name is resolved before any input is sent, so a failure leaves the finger and _touchDown as
// they were.
bool HeadlessHost::PressTarget(std::string_view name, std::string_view where) {
    const std::optional<glm::vec2> point = ResolveTarget(engine(), name);
    if (!point) {
        const std::string prefix = where.empty() ? std::string() : std::string(where) + ": ";
        engine().logger().Write(log::Level::Error,
                                prefix + "cannot resolve @" + std::string(name) +
                                    ": no target resolver knows an object of that name",
                                "input script");
        return false;
    }
    // Press() is not used here, because it would trace the press without its target name.
    engine().input().PressTouch(kTouch, *point);
    _touchDown = true;
    TraceInput("press", *point, name);
    return true;
}

// Returns how many commands failed, 0 when none did; a failed command does not stop the ones after
// it.
int HeadlessHost::Run(const InputScript& script) {
    int failed = 0;
    for (const ScriptCommand& command : script.commands) {
        const std::string where = script.file + ":" + std::to_string(command.line);
        switch (command.kind) {
            case ScriptCommand::Kind::Frames:
                Frames(command.frames);
                break;
            case ScriptCommand::Kind::Seconds:
                Seconds(command.seconds);
                break;
            case ScriptCommand::Kind::Press:
                Press(command.position);
                break;
            case ScriptCommand::Kind::Move:
                Move(command.position);
                break;
            case ScriptCommand::Kind::Release:
                Release();
                break;
            case ScriptCommand::Kind::PressTarget:
                failed += PressTarget(command.target, where) ? 0 : 1;
                break;
            case ScriptCommand::Kind::ClickTarget:
                if (PressTarget(command.target, where)) {
                    // One frame runs with the finger down, so the press and the release do not
                    // fall between the same two ticks.
                    Frames(1);
                    Release();
                } else {
                    ++failed;
                }
                break;
            case ScriptCommand::Kind::Load:
                trace().Write("input", {{"action", "load"}, {"scene", command.target}});
                // An unknown name is logged by the engine, which names the scene.
                failed += engine().LoadScene(command.target) ? 0 : 1;
                break;
        }
    }
    return failed;
}

}  // namespace vornik::host
