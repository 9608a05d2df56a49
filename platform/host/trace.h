#pragma once

// The trace of a run: one JSON object per line, for tests, tours and tools to read back.
//
//     {"t":0.5,"frame":31,"event":"<what>", ...details}
//
// t is the engine's game time (seconds) at the start of the frame, frame its frame count (0 before
// the first frame). The host writes "scene", "input", "log" and "android" events (see
// docs/headless-host.md); other modules add their own with Write.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vornik::engine {
class Engine;
}

namespace vornik::host {

class Trace {
  public:
    explicit Trace(engine::Engine& engine) : _engine(engine) {}

    // Lines also go to this stream as they are written (a --trace file); null for none.
    void SetOutput(std::ostream* out) { _out = out; }
    // Called with every line as it is written (the desktop host's timeline, a summary).
    void AddListener(std::function<void(const nlohmann::ordered_json&)> listener) {
        _listeners.push_back(std::move(listener));
    }

    // Writes {"t", "frame", "event", then details' keys in their order}.
    void Write(std::string_view event, const nlohmann::ordered_json& details = {});

    // Whether Lines() keeps what is written (it does unless told): a host that runs for as long
    // as a person plays (the web page) only passes lines on, so its memory does not grow.
    void KeepLines(bool keep) {
        _keep = keep;
        if (!keep) {
            _lines.clear();
        }
    }

    const std::vector<nlohmann::ordered_json>& Lines() const { return _lines; }
    // Every line as text, one per line.
    std::string Text() const;

  private:
    engine::Engine& _engine;
    std::ostream* _out = nullptr;
    std::vector<std::function<void(const nlohmann::ordered_json&)>> _listeners;
    std::vector<nlohmann::ordered_json> _lines;
    bool _keep = true;
};

}  // namespace vornik::host
