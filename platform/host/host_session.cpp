/*
 * Ties a simulated device and a trace to an engine for as long as the session lives. The
 * constructor subscribes to log entries, scene loads and device calls, and each of them becomes
 * one trace event. The destructor undoes those subscriptions while the members they write to still
 * exist.
 */
#include "platform/host/host_session.h"

#include "platform/java/simulated_device_json.h"

namespace vornik::host {
namespace {
// Counts the object itself plus its whole subtree: a root with two childless children gives 3.
int CountObjects(const engine::SceneObject& object) {
    int count = 1;
    for (const auto& child : object.children()) {
        count += CountObjects(*child);
    }
    return count;
}
}  // namespace

HostSession::HostSession(engine::Engine& engine, java::DeviceProfile profile)
    : _engine(engine),
      _device(profile, [&engine] { return static_cast<double>(engine.time().time()); }),
      _runtime(&_device),
      _trace(engine),
      _logSink([this](const log::Entry& entry) {
          nlohmann::ordered_json details;
          details["level"] = log::LevelName(entry.level);
          details["text"] = entry.text;
          details["context"] = entry.context;
          _trace.Write("log", details);
      }) {
    // Subscribing waits for the constructor's body, when the trace that the callbacks write to is
    // already built.
    _engine.logger().AddSink(&_logSink);
    _sceneHook =
        _engine.AddHook(engine::Hook::SceneLoaded, "host trace", [this](engine::Engine& e) {
            int objects = 0;
            for (const auto& root : e.ActiveScene().roots()) {
                objects += CountObjects(*root);
            }
            nlohmann::ordered_json details;
            details["name"] = e.ActiveScene().name();
            details["index"] = e.ActiveSceneIndex();
            details["objects"] = objects;
            _trace.Write("scene", details);
        });
    _listener = _device.AddListener([this](const java::DeviceCall& call) {
        _trace.Write("android", java::DeviceCallJson(call));
    });
}

HostSession::~HostSession() {
    // The callbacks hold this session's address, so they must be gone before its members are. The
    // engine is only referenced and has to outlive the session.
    _device.RemoveListener(_listener);
    _engine.RemoveHook(_sceneHook);
    _engine.logger().RemoveSink(&_logSink);
}

}  // namespace vornik::host
