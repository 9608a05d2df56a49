#pragma once

// The board fixture with a vibration player on a simulated phone: materials live in a renderer
// in memory, each with an amplitude of its own, so every waveform the phone is asked to play
// names the material it came from. Played() lists those names in order.

#include <map>
#include <string>
#include <vector>

#include "demos/tile_matching/extended_mobile_haptics_handler.h"
#include "demos/tile_matching/tile_matching_haptics.h"
#include "platform/haptic_renderer/scoped_renderer_backend.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/java/simulated_device.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "tests/demos/tile_matching/board_fixture.h"
#include "tests/playback/fake_renderer.h"

namespace vornik::tile_matching::testing {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// Material index → name and length (seconds).
struct TestMaterial {
    std::string name;
    float length;
};
inline const std::vector<TestMaterial> kMaterials = {
    {"small", 0.1f}, {"medium", 0.2f}, {"large", 0.3f},   {"boom1", 0.1f},    {"boom2", 0.1f},
    {"bomb", 0.5f},  {"laser", 0.4f},  {"select", 0.05f}, {"deselect", 0.05f}};
enum Index { kSmall, kMedium, kLarge, kBoom1, kBoom2, kBomb, kLaser, kSelect, kDeselect };

class HapticsFixture : public BoardFixture {
  protected:
    HapticsFixture() {
        Bridge::Disconnect();
        device.AddListener([this](const java::DeviceCall& call) {
            if (call.member != "createWaveform") {
                return;
            }
            const auto* amplitudes = call.ArgumentAs<std::vector<int32_t>>(1);
            const auto found = amplitudes != nullptr && !amplitudes->empty()
                                   ? byAmplitude.find(amplitudes->front())
                                   : byAmplitude.end();
            played.push_back(found != byAmplitude.end() ? found->second : "?");
        });
    }
    ~HapticsFixture() override { Bridge::Disconnect(); }

    // A player on an object of its own with every test material, amplitude 10 × (index + 1).
    ExtendedMobileHapticsHandler& MakePlayer() {
        std::vector<haptic_renderer::TextAssetRef> assets;
        for (std::size_t i = 0; i < kMaterials.size(); ++i) {
            const float amplitude = 10.0f * static_cast<float>(i + 1) / 255.0f;
            renderer.known[kMaterials[i].name] = {
                .vibrationLength = kMaterials[i].length,
                .vibration = [amplitude](float) { return amplitude; }};
            assets.push_back(haptic_renderer::MakeTextAsset(kMaterials[i].name,
                                                            std::string_view(kMaterials[i].name)));
        }
        auto& made = engine.CreateObject("Vibration")
                         .AddComponent<ExtendedMobileHapticsHandler>(std::move(assets));
        for (std::size_t i = 0; i < kMaterials.size(); ++i) {
            playback::AMobileHapticsReader::MaterialInfos infos;
            if (made.GetMaterialInfos(static_cast<std::int32_t>(i), infos) && infos.pattern &&
                !infos.pattern->empty()) {
                byAmplitude[infos.pattern->front()] = kMaterials[i].name;
            }
        }
        return made;
    }

    std::vector<std::string> TakePlayed() { return std::exchange(played, {}); }

    std::vector<std::string> played;
    std::map<int32_t, std::string> byAmplitude;
    playback::testing::FakeRenderer renderer;
    haptic_renderer::ScopedRendererBackend scopedRenderer{renderer};
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    java::ScopedJavaRuntime installed{&device};
};

}  // namespace vornik::tile_matching::testing
