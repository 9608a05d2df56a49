#pragma once

// What every host (headless or desktop) gives a running engine: a simulated Android phone
// installed as the vibration bridge's Java runtime, whose clock reads the engine's game time, and
// the trace of the run (scene loads, log lines, every vibrator call the bridge makes). Hosts
// drive the frames themselves; this is the part they share.
//
// The phone is installed as the process's Java runtime for the session's lifetime; whoever kept
// handles of the runtime before (the vibration bridge) lets go of them when it is installed and
// again when it is removed, so the bridge binds to this phone alone. One session at a time.

#include "platform/engine/engine.h"
#include "platform/host/trace.h"
#include "platform/java/device_profile.h"
#include "platform/java/runtime.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"

namespace vornik::host {

class HostSession {
  public:
    explicit HostSession(engine::Engine& engine, java::DeviceProfile profile = {});
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    engine::Engine& engine() { return _engine; }
    java::SimulatedDevice& device() { return _device; }
    Trace& trace() { return _trace; }

  private:
    engine::Engine& _engine;
    java::SimulatedDevice _device;
    java::ScopedJavaRuntime _runtime;
    Trace _trace;
    log::CallbackSink _logSink;
    engine::HookId _sceneHook;
    java::SimulatedDevice::ListenerId _listener = 0;
};

}  // namespace vornik::host
