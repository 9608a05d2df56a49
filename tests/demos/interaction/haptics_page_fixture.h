#pragma once

// A demo page for the haptic widgets' tests: the headless UI scene of UiFixture, a renderer in
// memory that knows the test's materials and records stiffness queries, and a simulated phone
// behind a fresh vibration bridge whose plays are read back as short lines:
//
//     "stripe N"   a waveform whose first felt step has the amplitude of stripe N of
//                  StripedTexture() (what the texture player sends when the finger enters it)
//     "wave A"     any other waveform, A its first felt amplitude
//     "cancel"     the vibrator stopped

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/haptic_renderer/scoped_renderer_backend.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/java/simulated_device.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "tests/fixtures/ui_fixture.h"
#include "tests/playback/fake_renderer.h"

namespace vornik::demos::testing {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;
using haptic_renderer::TextAssetRef;
using playback::testing::FakeMaterial;

// Amplitude (out of 255) of the stripes that are felt.
inline constexpr int kStripeStep = 20;

// A texture one unit long in ten stripes of 0.1: the even ones are felt, each with its own
// amplitude (20 × (stripe + 1)), the odd ones are silent. A finger sliding over it enters a new
// felt stripe every 0.2, and the amplitude the player sends tells which one.
inline FakeMaterial StripedTexture() {
    FakeMaterial material;
    material.textureLength = 1.0f;
    material.texture = [](float x) {
        const int stripe = static_cast<int>(std::floor(x * 10.0f));
        return stripe % 2 == 0 ? (kStripeStep * (stripe + 1) + 0.25f) / 255.0f : 0.0f;
    };
    return material;
}

class HapticsPageTest : public vornik::testing::UiFixture {
  protected:
    HapticsPageTest() {
        Bridge::Disconnect();
        device.AddListener([this](const java::DeviceCall& call) { Record(call); });
    }
    ~HapticsPageTest() override { Bridge::Disconnect(); }

    // An asset the renderer knows as `material`.
    TextAssetRef Material(const std::string& name, FakeMaterial material) {
        renderer.known[name] = std::move(material);
        return haptic_renderer::MakeTextAsset(name, std::string_view(name));
    }

    // A player on an object of its own, its materials loaded by the time this returns.
    template <typename Player>
    Player& AddPlayer(std::vector<TextAssetRef> materials) {
        engine::SceneObject& object = engine.CreateObject("Player");
        return object.AddComponent<Player>(std::move(materials));
    }

    std::vector<std::string> TakePlayed() { return std::exchange(played, {}); }
    // Only the waveforms, in order.
    std::vector<std::string> TakeWaves() {
        std::vector<std::string> waves;
        for (std::string& line : TakePlayed()) {
            if (line != "cancel") {
                waves.push_back(std::move(line));
            }
        }
        return waves;
    }

    playback::testing::FakeRenderer renderer;
    haptic_renderer::ScopedRendererBackend scopedRenderer{renderer};
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    java::ScopedJavaRuntime installed{&device};
    std::vector<std::string> played;

  private:
    void Record(const java::DeviceCall& call) {
        if (call.member == "cancel") {
            played.push_back("cancel");
            return;
        }
        if (call.member != "createWaveform") {
            return;
        }
        const auto* amplitudes = call.ArgumentAs<std::vector<int32_t>>(1);
        if (amplitudes == nullptr || amplitudes->size() < 2) {
            played.push_back("wave ?");
            return;
        }
        const int felt = (*amplitudes)[1];
        if (felt % kStripeStep == 0 && felt / kStripeStep >= 1 && felt / kStripeStep <= 10) {
            played.push_back("stripe " + std::to_string(felt / kStripeStep - 1));
        } else {
            played.push_back("wave " + std::to_string(felt));
        }
    }
};

}  // namespace vornik::demos::testing
