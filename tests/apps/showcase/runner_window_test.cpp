// The first tutorial in the preview window, played with the mouse through SDL's event queue as a
// person plays it: a press starts the run, a drag steers to the left lane, the runner reaches the
// boss, taps punch until the boss slides away and the run is won. Screenshots of each moment go
// to artifacts/ in the build folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "apps/showcase/back_key.h"
#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/host_session.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "runner/game_manager_script.h"
#include "runner/player_controller_script.h"
#include "tests/fixtures/sdl_mouse.h"

namespace vornik::showcase {
namespace {

class RunnerWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!desktop::Window::DisplayNamed()) {
            GTEST_SKIP() << "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        PrepareEngine(engine, "scenes/tutorial0.json");
        desktop::DesktopOptions options;
        options.windowSize = {1100, 900};
        options.vsync = false;
        options.pace = false;
        options.onBack = [this] { PressBack(engine); };
        try {
            host = std::make_unique<desktop::DesktopHost>(engine, session.device(), options);
        } catch (const desktop::WindowError& error) {
            GTEST_SKIP() << "no window can be opened here: " << error.what();
        }
        Frames(3);
        runner = engine.FindObjectOfType<runner::PlayerControllerScript>();
    }
    void TearDown() override {
        host.reset();
        scene_data::SetAssetsFolder(std::nullopt);
        std::filesystem::remove_all(data);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host->Frame(1.0f / 60.0f);
        }
    }
    // Until the runner has passed world z or stopped. The stretches between the moments that
    // matter run without drawing, so the test takes seconds rather than minutes.
    void RunTo(float z) {
        for (int i = 0; i < 4000 && runner->running && runner->transform().position().z < z; ++i) {
            engine.Tick(1.0f / 60.0f);
        }
    }
    // A screen point (pixels, bottom-left origin) where it is in the window.
    glm::vec2 At(glm::vec2 screen) { return host->Layout().WindowFromScreen(screen); }
    void Mouse(Uint32 type, glm::vec2 screen) {
        vornik::testing::PushMouse(host->window().Handle(), type, At(screen));
    }
    void Tap(glm::vec2 screen) {
        Mouse(SDL_MOUSEMOTION, screen);
        Mouse(SDL_MOUSEBUTTONDOWN, screen);
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, screen);
        Frames(2);
    }
    runner::GameStatus Status() { return runner::GameManagerScript::CurrentStatus(engine); }

    void SaveScreenshot(const std::string& name) {
        const std::filesystem::path folder(VORNIK_ARTIFACTS_DIR);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / name;
        std::string error;
        ASSERT_TRUE(desktop::SaveScreenshot(*host, 1, file, &error)) << error;
        std::cout << "screenshot: " << file.string() << "\n";
    }

    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("vornik-runner-window-" + std::to_string(::getpid()));
    log::Capture capture;
    engine::Engine engine;
    host::HostSession session{engine};
    std::unique_ptr<desktop::DesktopHost> host;
    runner::PlayerControllerScript* runner = nullptr;
};

TEST_F(RunnerWindow, TheMousePlaysTheFirstTutorialToAWin) {
    ASSERT_NE(runner, nullptr);
    SaveScreenshot("runner_window_start.png");
    Tap({540, 900});
    EXPECT_EQ(Status(), runner::GameStatus::playing);
    RunTo(20.5f);
    SaveScreenshot("runner_window_pickup.png");

    // A drag of a whole Range to the left carries the body to the left lane.
    RunTo(100.0f);
    Mouse(SDL_MOUSEMOTION, {540, 900});
    Mouse(SDL_MOUSEBUTTONDOWN, {540, 900});
    Frames(2);
    for (float x = 520; x >= 300; x -= 20) {
        Mouse(SDL_MOUSEMOTION, {x, 900});
        Frames(1);
    }
    Mouse(SDL_MOUSEBUTTONUP, {300, 900});
    Frames(2);
    EXPECT_NEAR(runner->PlayerContainer->transform().localPosition.x, -2.7f, 0.01f);
    RunTo(139.0f);
    SaveScreenshot("runner_window_left_lane.png");

    RunTo(400.0f);
    for (int i = 0; i < 60 && !runner->atFinish; ++i) {
        Frames(1);
    }
    ASSERT_TRUE(runner->atFinish);
    Tap({540, 900});
    SaveScreenshot("runner_window_battle.png");
    for (int i = 0; i < 12; ++i) {
        Tap({540, 900});
    }
    SaveScreenshot("runner_window_punches.png");
    Tap({540, 900});
    EXPECT_TRUE(runner->finished);
    Frames(8);
    SaveScreenshot("runner_window_slide.png");
    Frames(60);
    EXPECT_EQ(Status(), runner::GameStatus::win);
    SaveScreenshot("runner_window_win.png");
}

TEST_F(RunnerWindow, EscapeLeavesTheRunForTheShowcase) {
    ASSERT_NE(runner, nullptr);
    SaveScreenshot("runner_window_back.png");
    Tap({540, 900});
    ASSERT_EQ(Status(), runner::GameStatus::playing);
    Frames(30);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(host->window().Handle());
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    Frames(2);
    EXPECT_EQ(engine.ActiveScene().name(), "showcase");
}

}  // namespace
}  // namespace vornik::showcase
