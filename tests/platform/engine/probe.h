#pragma once

// A recording spy for engine tests: every Probe writes "<object>.<moment>" to a shared trace.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace vornik::engine::testing {

using Trace = std::vector<std::string>;

class Probe : public Cloneable<Probe> {
  public:
    explicit Probe(Trace& trace) : trace(&trace) {}

    Trace* trace;
    // Optional extra behaviour per moment, run after the moment is recorded.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    bool recordUpdates = true;
    bool recordFixedUpdates = false;

  protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void FixedUpdate() override {
        if (recordFixedUpdates) {
            Record("FixedUpdate", nullptr);
        }
    }
    void Update() override {
        if (recordUpdates) {
            Record("Update", onUpdate);
        } else if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

  private:
    void Record(const char* moment, const std::function<void(Probe&)>& extra) {
        trace->push_back(object().name + "." + moment);
        if (extra) {
            extra(*this);
        }
    }
};

// One frame at the headless host's rate.
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace vornik::engine::testing
