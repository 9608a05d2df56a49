// What each level's scene data shows: the top row (Back, title, crystals) and the power bar
// clear of each other, at the finish the battle bars clear of the power bar and
// leaving with the in-run display, the score above the end screens, and a battle view that keeps
// the runner in the picture in either side lane, and a body that starts each load in its own
// colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "runner/finish_script.h"
#include "runner/hammer_controller_script.h"
#include "runner/level_manager_script.h"
#include "runner/main_canvas_script.h"
#include "runner/player_controller_script.h"
#include "tests/fixtures/find_named.h"

namespace vornik::runner::testing {
namespace {

using vornik::testing::FindNamed;

struct ScreenBox {
    glm::vec2 min, max;
    // Strict comparisons let boxes that merely touch pass as separate: x ranges 0 to 1 and 1 to 2
    // fail the test 1 < 1.
    bool Overlaps(const ScreenBox& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y &&
               other.min.y < max.y;
    }
};

class LevelViews : public ::testing::TestWithParam<const char*> {
  protected:
    LevelViews() {
        ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
        // Tests in one process share this folder, so values stored by the previous test are
        // removed before the scene loads.
        std::filesystem::remove_all(data);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        showcase::PrepareEngine(engine, std::string("scenes/") + GetParam() + ".json");
        host.Frames(2);
        for (const auto& root : engine.ActiveScene().roots()) {
            // If no root has this name the pointer stays null, so the tests that use it assert it
            // first.
            if (root->name == "Hud") {
                hud = root.get();
            }
        }
    }
    ~LevelViews() override {
        // The assets folder is not tied to an engine, so it is reset here to keep it from reaching
        // later tests.
        scene_data::SetAssetsFolder(std::nullopt);
        std::filesystem::remove_all(data);
    }

    engine::SceneObject& Part(std::string_view name) {
        engine::SceneObject* found = hud != nullptr ? FindNamed(*hud, name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : *hud;
    }
    ScreenBox Box(std::string_view name) {
        const auto corners = Part(name).GetComponent<ui::RectTransform>()->GetWorldCorners();
        ScreenBox box{glm::vec2(corners[0]), glm::vec2(corners[0])};
        for (const glm::vec3& corner : corners) {
            box.min = glm::min(box.min, glm::vec2(corner));
            box.max = glm::max(box.max, glm::vec2(corner));
        }
        return box;
    }

    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("vornik-level-views-test-" + std::to_string(::getpid()));
    // Declared before the host, which holds on to it: members are built in this order and
    // destroyed in reverse.
    engine::Engine engine;
    host::HeadlessHost host{engine};
    engine::SceneObject* hud = nullptr;
};

TEST_P(LevelViews, TheBattleBarsKeepClearOfThePowerBarAndLeaveWithTheInRunDisplay) {
    ASSERT_NE(hud, nullptr);
    // Switched on so that the bars are measured as they stand during the battle.
    Part("BattleScreen").SetActive(true);
    const char* power[] = {"PowerBar", "PowerLabel"};
    const char* battle[] = {"BossHealth", "BossHealthLabel", "PlayerHealth", "PlayerHealthLabel"};
    for (const char* a : power) {
        for (const char* b : battle) {
            EXPECT_FALSE(Box(a).Overlaps(Box(b))) << a << " and " << b;
        }
    }
    MainCanvasScript* canvas = hud->GetComponent<MainCanvasScript>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->UI.Get(), nullptr);
    // Being below the canvas's UI object is what makes the bars disappear with it, since hiding a
    // parent hides its children.
    EXPECT_TRUE(Part("BattleScreen").IsChildOf(*canvas->UI.Get()))
        << "the battle bars would stay over the game-over screen";
}

TEST_P(LevelViews, TheTopRowAndThePowerBarKeepClearOfEachOtherOnOneCentreLine) {
    ASSERT_NE(hud, nullptr);
    // The caption is judged by its plate (the box a reader sees) and by its own text box, so a
    // caption moved off its plate is caught too.
    const char* parts[] = {"Back", "LevelTitle", "CrystalCounter", "PowerBar", "PowerLabelPlate"};
    for (std::size_t a = 0; a < std::size(parts); ++a) {
        for (std::size_t b = a + 1; b < std::size(parts); ++b) {
            EXPECT_FALSE(Box(parts[a]).Overlaps(Box(parts[b]))) << parts[a] << " and " << parts[b];
        }
    }
    for (const char* other : {"Back", "LevelTitle", "CrystalCounter", "PowerBar"}) {
        EXPECT_FALSE(Box("PowerLabel").Overlaps(Box(other))) << "PowerLabel and " << other;
    }
    // The title, its plate, the caption and the bar stand on one centre line.
    const auto centre = [&](const char* part) { return (Box(part).min.x + Box(part).max.x) / 2; };
    for (const char* part : {"LevelTitle", "LevelTitlePlate", "PowerLabelPlate"}) {
        EXPECT_NEAR(centre(part), centre("PowerBar"), 0.5f) << part;
    }
}

TEST_P(LevelViews, TheScoreIsDrawnAboveTheEndScreens) {
    ASSERT_NE(hud, nullptr);
    // Later siblings are drawn over earlier ones. The indices can be compared only while all three
    // objects share a parent.
    const std::size_t score = Part("ScoreObject").GetSiblingIndex();
    EXPECT_GT(score, Part("WinScreen").GetSiblingIndex());
    EXPECT_GT(score, Part("GameOverScreen").GetSiblingIndex());
}

TEST_P(LevelViews, TheBattleViewSeesTheRunnerInEitherSideLane) {
    FinishScript* finish = engine.FindObjectOfType<FinishScript>();
    PlayerControllerScript* runner = engine.FindObjectOfType<PlayerControllerScript>();
    render::Camera* camera = render::Camera::Main(engine);
    ASSERT_TRUE(finish != nullptr && runner != nullptr && camera != nullptr);
    ASSERT_NE(finish->CameraPosition.Get(), nullptr);
    const engine::Transform& view = finish->CameraPosition->transform();
    // Puts the main camera straight into the finish's view instead of playing a run up to the
    // battle.
    camera->transform().SetPosition(view.position());
    camera->transform().SetRotation(view.rotation());
    const ui::Screen& screen = engine.Service<ui::Screen>();
    const float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
    // The runner stops with its front at the finish line; its body spans about 0.6 either side
    // of its lane and from its feet to 2.3 above them.
    const glm::vec3 feet{0.0f, runner->transform().position().y,
                         finish->transform().position().z - 0.5f};
    // The side points' local x is used as the lane offset from the centre line at x = 0.
    for (float lane : {runner->LeftPoint->transform().localPosition.x,
                       runner->RightPoint->transform().localPosition.x}) {
        // Two opposite corners of the body's outline, low left and high right, stand for the whole
        // body. In viewport coordinates a visible point lies between 0 and 1 on both axes, and a
        // positive z puts it in front of the camera.
        for (const glm::vec3& offset :
             {glm::vec3(-0.6f, 0.0f, 0.0f), glm::vec3(0.6f, 2.3f, 0.0f)}) {
            const glm::vec3 at =
                camera->WorldToViewportPoint(feet + glm::vec3(lane, 0, 0) + offset, aspect);
            EXPECT_TRUE(at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1 && at.z > 0)
                << "lane " << lane << ": (" << at.x << ", " << at.y << ")";
        }
    }
}

TEST_P(LevelViews, AReloadStartsTheBodyInItsOwnColourWhateverTheLastRunMadeIt) {
    if (std::string_view(GetParam()).starts_with("tutorial")) {
        GTEST_SKIP() << "the tutorials set their first colour on their first frame";
    }
    HammerControllerScript* hammer = engine.FindObjectOfType<HammerControllerScript>();
    ASSERT_TRUE(hammer != nullptr && hammer->PlayerMaterial != nullptr);
    // Copied by value, because the material it comes from is changed below and shared between
    // loads.
    const render::Color own = hammer->PlayerMaterial->color;
    // Mid-flash and after it: the body's material is the engine's one copy of its file.
    for (int frames : {2, 30}) {
        hammer->ChangeColor(HammerColor::green);
        host.Frames(frames);
        // Without a real difference here the comparison after the reload would prove nothing.
        ASSERT_NE(hammer->PlayerMaterial->color, own);
        engine.FindObjectOfType<LevelManagerScript>()->ReloadLevel();
        host.Frames(2);
        // The reload replaces the scene's objects, so the old pointer must not be used again. The
        // new one also serves the next round of the loop.
        hammer = engine.FindObjectOfType<HammerControllerScript>();
        ASSERT_NE(hammer, nullptr);
        EXPECT_EQ(hammer->PlayerMaterial->color, own) << "reloaded " << frames << " frames after";
    }
}

// Three of the five names start with "tutorial", so the reload test does its work for "level" and
// "level2".
INSTANTIATE_TEST_SUITE_P(Levels, LevelViews,
                         ::testing::Values("tutorial0", "tutorial1", "tutorial2", "level",
                                           "level2"));

}  // namespace
}  // namespace vornik::runner::testing
