#pragma once

// The engine run without a window: fixed frame times, touches injected by code or by an input
// script, everything that happens written to the session's trace. Used by the tests, the
// showcase's headless mode and the tours.

#include <functional>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/host/host_session.h"
#include "platform/host/input_script.h"
#include "platform/java/device_profile.h"

namespace vornik::host {

struct HeadlessOptions {
    float frameTime = 1.0f / 60.0f;  // seconds per frame
    java::DeviceProfile device;
    // Runs one frame of that many seconds: the engine's Tick when empty. The preview window
    // passes its own frame, so a script plays (and is drawn) in the window.
    std::function<void(float)> tick = {};
};

class HeadlessHost {
  public:
    explicit HeadlessHost(engine::Engine& engine, HeadlessOptions options = {});

    engine::Engine& engine() { return _session.engine(); }
    HostSession& session() { return _session; }
    Trace& trace() { return _session.trace(); }
    java::SimulatedDevice& device() { return _session.device(); }
    float frameTime() const { return _options.frameTime; }
    void SetTick(std::function<void(float)> tick) { _options.tick = std::move(tick); }

    void Frames(int count);
    // Frames until at least this much unscaled time has passed; at least one frame.
    void Seconds(float seconds);

    // Touch 0, in screen pixels with the origin at the bottom left; seen from the next frame.
    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release();
    // At the centre of the named object's screen rectangle, through the target resolvers; false
    // (and an error in the log) when none knows the name.
    bool PressTarget(std::string_view name, std::string_view where = {});

    // Carries out every command in order. A command that cannot be carried out (an @Name nobody
    // resolves) is logged at error level with the script's file and line, and the rest runs.
    // Returns how many failed.
    int Run(const InputScript& script);

  private:
    void TraceInput(std::string_view action, glm::vec2 position, std::string_view target = {});

    HeadlessOptions _options;
    HostSession _session;
    bool _touchDown = false;
};

}  // namespace vornik::host
