// The showcase scene as a person meets it: buttons found by name, pages turned, vibrations seen in
// the trace the tour writes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "apps/showcase/sample_components.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_target_resolver.h"

namespace vornik::showcase {
namespace {

engine::SceneObject* FindNamed(engine::SceneObject& object, const std::string& name) {
    if (object.name == name) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (engine::SceneObject* found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

class ShowcaseScene : public ::testing::Test {
  protected:
    ShowcaseScene() {
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        RegisterShowcaseComponents(scene_data::Registry(engine));
        ui::RegisterUiTargetResolver(engine);
        engine.SetBuildList({scene_data::SceneFile("scenes/showcase.json")});
        engine.LoadScene(0);
        host.Frames(2);
    }
    ~ShowcaseScene() override { scene_data::SetAssetsFolder(std::nullopt); }

    template <class T>
    T* Find(const std::string& name) {
        for (const auto& root : engine.ActiveScene().roots()) {
            if (engine::SceneObject* object = FindNamed(*root, name)) {
                return object->GetComponent<T>();
            }
        }
        return nullptr;
    }

    void Click(const std::string& name) {
        ASSERT_TRUE(host.PressTarget(name)) << name;
        host.Frames(1);
        host.Release();
        host.Frames(1);
    }

    // Trace lines of an event kind from the given index on.
    std::vector<nlohmann::ordered_json> Events(const std::string& kind, std::size_t from = 0) {
        std::vector<nlohmann::ordered_json> found;
        const auto& lines = host.trace().Lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i]["event"] == kind) {
                found.push_back(lines[i]);
            }
        }
        return found;
    }

    log::Logger quiet;
    log::ScopedLogger scope{quiet};
    engine::Engine engine;
    host::HeadlessHost host{engine};
};

TEST_F(ShowcaseScene, LoadsWithoutErrorsAndLabelsEveryButtonWithItsMaterial) {
    for (const auto& line : Events("log")) {
        EXPECT_NE(line["level"], "error") << line.dump();
    }
    for (const std::string material :
         {"tap", "click", "double_click", "success", "failure", "heartbeat", "punch",
          "engine_rumble", "explosion", "pickup"}) {
        std::string name = "Vibrate";
        bool upper = true;
        for (char c : material) {
            if (c == '_') {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(c)) : c;
            upper = false;
        }
        const ui::Text* label = Find<ui::Text>(name + "Label");
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text, material);
    }
}

TEST_F(ShowcaseScene, ClickingAButtonByNameSendsItsWaveformToThePhone) {
    const std::size_t before = host.trace().Lines().size();
    Click("VibrateHeartbeat");
    const auto inputs = Events("input", before);
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.front()["target"], "VibrateHeartbeat");
    std::vector<nlohmann::ordered_json> waveforms;
    for (const auto& line : Events("android", before)) {
        if (line.value("call", "") == "createWaveform") {
            waveforms.push_back(line);
        }
    }
    ASSERT_EQ(waveforms.size(), 1u);
    EXPECT_GT(waveforms[0]["timings"].size(), 2u);
    EXPECT_EQ(waveforms[0]["timings"].size(), waveforms[0]["amplitudes"].size());
}

TEST_F(ShowcaseScene, HeaderButtonsTurnThePagesAndWrap) {
    auto* pager = Find<demos::HorizontalMultiView>("Pager");
    ASSERT_NE(pager, nullptr);
    Click("Next");
    EXPECT_EQ(pager->currentView, 1);
    Click("Previous");
    Click("Previous");
    EXPECT_EQ(pager->currentView, pager->viewsCount - 1);
    // A page slid off the screen cannot be touched, so a script cannot name its buttons.
    EXPECT_FALSE(host.PressTarget("VibrateTap"));
}

}  // namespace
}  // namespace vornik::showcase
