#pragma once

// A player's world for the tests: a fake renderer, a simulated phone with a fresh vibration
// bridge, and an engine, with the log lines and the phone's calls written into one stream in the
// order they happened.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/scoped_renderer_backend.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/java/simulated_device.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "tests/playback/fake_renderer.h"

namespace vornik::playback::testing {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;
using haptic_renderer::TextAssetRef;

class PlayerTest : public ::testing::Test {
  protected:
    PlayerTest() {
        Bridge::Disconnect();
        logger.AddSink(&streamSink);
        device.AddListener([this](const java::DeviceCall& call) {
            if (call.member == "createWaveform" || call.member == "cancel" ||
                (call.member == "vibrate" && call.descriptor == "(J)V")) {
                events.push_back(java::DeviceCallText(call));
            }
        });
    }
    ~PlayerTest() override { Bridge::Disconnect(); }

    // An asset whose bytes are its name, known to the renderer as `material` (or rejected when
    // not given one).
    TextAssetRef Asset(const std::string& name) {
        return haptic_renderer::MakeTextAsset(name, std::string_view(name));
    }
    TextAssetRef Known(const std::string& name, FakeMaterial material) {
        renderer.known[name] = std::move(material);
        return Asset(name);
    }

    // A player on an object of its own, woken (its list loaded) by the time this returns.
    template <typename Player>
    Player& Make(std::vector<TextAssetRef> materials, std::string name = "Player") {
        engine::SceneObject& object = engine.CreateObject(std::move(name));
        return object.AddComponent<Player>(std::move(materials));
    }

    // The phone's calls that play or stop something, and the log lines, except the bridge's own.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    log::Logger logger;
    log::CallbackSink streamSink{[this](const log::Entry& entry) {
        if (!entry.text.starts_with("VORNIK_LOG")) {
            events.push_back(std::string(log::LevelName(entry.level)) + ": " + entry.text);
        }
    }};
    log::Capture capture{logger};
    log::ScopedLogger scopedLogger{logger};  // before the engine, which forwards to it
    FakeRenderer renderer;
    haptic_renderer::ScopedRendererBackend scopedRenderer{renderer};
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    java::ScopedJavaRuntime installed{&device};
    engine::Engine engine;
};

}  // namespace vornik::playback::testing
