// The players as scene files make them: fields read through their descriptors, materials loaded
// by our renderer from the assets folder, operations called by name.

#include "playback/playback_components.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/brask_wrapper.h"
#include "platform/java/simulated_device.h"
#include "platform/java/simulated_device_json.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "playback/mobile_haptics_stiffness.h"
#include "playback/mobile_haptics_texture.h"
#include "playback/mobile_haptics_vibration.h"

namespace vornik::playback {
namespace {

using haptic_renderer::BraskWrapper;
using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// The null sits between two assets so that dropping it shifts an index: click stays 0 and tap
// moves from 2 to 1. The stiffness switch is off by default, so true here proves that the field
// was read.
constexpr const char* kScene = R"json({
  "objects": [
    {"id": "page", "name": "Page", "components": [
      {"type": "MobileHapticsVibration", "fields": {
         "materials": [{"asset": "haptics/click.json"}, null, {"asset": "haptics/tap.json"}]}},
      {"type": "MobileHapticsTexture", "fields": {"materials": [{"asset": "haptics/wood.json"}]}},
      {"type": "MobileHapticsStiffness", "fields": {
         "materials": [{"asset": "haptics/spring.json"}], "renderThroughVibrator": true}}]}
  ]
})json";

class PlaybackComponents : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The test must not depend on the caller's environment. The variable stays unset for the
        // rest of the process.
        unsetenv("BRASK2_LIBRARY");
        BraskWrapper::ResetForTests();
    }
    static void TearDownTestSuite() {
        BraskWrapper::Reset();
        BraskWrapper::ResetForTests();
    }
    PlaybackComponents() {
        // The bridge is static, so a connection made by an earlier test would otherwise still be
        // in use here.
        Bridge::Disconnect();
        // Registration goes into this engine's own registry, the one the scene loader and the
        // tests' lookups by type name use.
        RegisterPlaybackComponents(scene_data::Registry(engine));
        device.AddListener([this](const java::DeviceCall& call) {
            // Other calls to the phone are left out, so calls.size() counts just waveforms and
            // cancels.
            if (call.member == "createWaveform" || call.member == "cancel") {
                calls.push_back(java::DeviceCallText(call));
            }
        });
    }
    // This body runs before the members are destroyed, so the bridge lets go while the simulated
    // phone is still installed.
    ~PlaybackComponents() override { Bridge::Disconnect(); }

    // Declared before the device, so it outlives the listener that writes into it.
    std::vector<std::string> calls;
    log::Capture capture;
    java::SimulatedDevice device{{}, [] { return 0.0; }};
    java::ScopedJavaRuntime installed{&device};
    // The last member is destroyed first, so players torn down with the engine still find the
    // phone and the log capture in place.
    engine::Engine engine;
};

// Names are compared as ordered lists, so adding, renaming or reordering a field or an operation
// has to be matched here. An operation has one argument kind, while PlayTexture and PlayStiffness
// take an index and a distance; for those two players only CancelHaptic is expected.
TEST_F(PlaybackComponents, DescriptorsNameTheSceneFieldsAndOperations) {
    const auto& registry = scene_data::Registry(engine);
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
        std::vector<std::pair<std::string, scene_data::ArgumentKind>> operations;
    };
    using scene_data::ArgumentKind;
    for (const Expected& e : {
             Expected{"MobileHapticsVibration",
                      {"materials"},
                      {{"CancelHaptic", ArgumentKind::None}, {"PlayVibration", ArgumentKind::Int}}},
             Expected{
                 "MobileHapticsTexture", {"materials"}, {{"CancelHaptic", ArgumentKind::None}}},
             Expected{"MobileHapticsStiffness",
                      {"materials", "renderThroughVibrator"},
                      {{"CancelHaptic", ArgumentKind::None}}},
         }) {
        SCOPED_TRACE(e.type);
        const scene_data::ComponentDescriptor* descriptor = registry.Find(e.type);
        // Fatal, because the descriptor is dereferenced right after.
        ASSERT_NE(descriptor, nullptr);
        std::vector<std::string> fields;
        for (const auto& field : descriptor->fields()) {
            fields.push_back(field.name);
        }
        EXPECT_EQ(fields, e.fields);
        std::vector<std::pair<std::string, ArgumentKind>> operations;
        for (const auto& operation : descriptor->operations()) {
            operations.emplace_back(operation.name, operation.parameter);
        }
        EXPECT_EQ(operations, e.operations);
    }
}

TEST_F(PlaybackComponents, AScenePageLoadsItsPlayersAndDrivesThemByName) {
    // The materials go through the real renderer here, not a fake, so nothing below can hold
    // without it.
    ASSERT_TRUE(BraskWrapper::IsAvailable()) << BraskWrapper::LoadError();
    const auto result = scene_data::LoadSceneText(engine, kScene, "scenes/page.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    engine::SceneObject& page = *result.Object("page");
    // Exactly one warning for the whole page: the null entry in the vibration list, logged with
    // that player as its context.
    EXPECT_EQ(capture.Texts(log::Level::Warning), (std::vector<std::string>{"Null material"}));
    EXPECT_EQ(capture.Entries()[0].context, "Page (MobileHapticsVibration)");

    auto& vibration = *page.GetComponent<MobileHapticsVibration>();
    AMobileHapticsReader::MaterialInfos tap;
    ASSERT_TRUE(vibration.GetMaterialInfos(1, tap)) << "tap moved down one index";
    EXPECT_EQ(tap.material->name, "tap");
    const auto& registry = scene_data::Registry(engine);
    // The argument is the index after the shift, so 1 plays tap, and the phone must hold the very
    // amplitudes of that material's pattern.
    registry.Find("MobileHapticsVibration")->Invoke(vibration, "PlayVibration", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(device.Playing()->amplitudes, *tap.pattern);
    registry.Find("MobileHapticsVibration")->Invoke(vibration, "CancelHaptic");
    EXPECT_EQ(calls.back(), "cancel()");

    auto& stiffness = *page.GetComponent<MobileHapticsStiffness>();
    EXPECT_TRUE(stiffness.RenderThroughVibrator());
    stiffness.PlayStiffness(0, 1.0f);
    // The three calls are the vibration's waveform, its cancel and this burst, which goes out only
    // because the scene turned the switch on.
    EXPECT_EQ(calls.size(), 3u) << "a burst at the spring's full press";

    // Copies the whole page object, then looks at the stiffness player on the copy.
    auto& copy = *engine.Instantiate(page).GetComponent<MobileHapticsStiffness>();
    EXPECT_TRUE(copy.RenderThroughVibrator());
    AMobileHapticsReader::MaterialInfos spring;
    EXPECT_TRUE(copy.GetMaterialInfos(0, spring));
    // The scene lists one spring, so index 1 could exist only if the copy had added a second load
    // to records it already had.
    EXPECT_FALSE(copy.GetMaterialInfos(1, spring)) << "the copy loaded its list once";
}

}  // namespace
}  // namespace vornik::playback
