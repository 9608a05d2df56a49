// The showcase in the preview window as a person meets it: the real scene, a vibration button on
// the first page clicked with the mouse through SDL's event queue, then the header's Next. What
// the phone was sent and which page is shown are read back from the device and the trace.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/showcase/material_preview.h"
#include "apps/showcase/page_trace.h"
#include "apps/showcase/pattern_preview.h"
#include "apps/showcase/play_label.h"
#include "apps/showcase/sample_components.h"
#include "apps/showcase/showcase_app.h"
#include "demos/interaction/car_controller.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/host/gl/image.h"
#include "platform/host/host_session.h"
#include "platform/host/target_resolver.h"
#include "platform/host/ui_target_resolver.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/vibration/phone.h"
#include "playback/play_notices.h"
#include "tests/fixtures/sdl_mouse.h"

namespace vornik::showcase {
namespace {

class ShowcaseWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!desktop::Window::DisplayNamed()) {
            GTEST_SKIP() << "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        }
        // No sound card is needed: the preview plays into SDL's dummy output.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        RegisterShowcaseComponents(scene_data::Registry(engine));
        host::RegisterUiTargetResolver(engine);
        engine.SetBuildList({scene_data::SceneFile("scenes/showcase.json")});
        engine.LoadScene(0);
        desktop::DesktopOptions options;
        options.windowSize = {1100, 900};
        options.vsync = false;
        options.pace = false;
        // As the showcase's window wires them: a pattern plays as such, any other file as a
        // material in a player of its own, and the monitor names what asked for each vibration.
        options.onFileDropped = [this](const std::filesystem::path& file) {
            if (file.extension() == ".ahap") {
                PlayPatternFile(file.string());
            } else {
                materials.Play(file);
            }
        };
        try {
            host = std::make_unique<desktop::DesktopHost>(engine, session.device(), options);
        } catch (const desktop::WindowError& error) {
            GTEST_SKIP() << "no window can be opened here: " << error.what();
        }
        labels.emplace(engine, [this](std::string label, const playback::PlayNotice& notice) {
            host->monitor().SetPlayLabel(std::move(label));
            if (notice.kind == playback::PlayKind::Vibration) {
                host->monitor().SetRequest(*notice.material.timePattern, *notice.material.pattern);
            }
        });
        Frames(3);
    }
    void TearDown() override {
        labels.reset();
        host.reset();
        scene_data::SetAssetsFolder(std::nullopt);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host->Frame(1.0f / 60.0f);
        }
    }

    void PushMouse(Uint32 type, glm::vec2 at) {
        vornik::testing::PushMouse(host->window().Handle(), type, at);
    }

    // Where the named object is in the window, as a person would aim at it.
    std::optional<glm::vec2> OnWindow(const std::string& name) {
        const std::optional<glm::vec2> screen = host::ResolveTarget(engine, name);
        if (!screen) {
            return std::nullopt;
        }
        return host->Layout().WindowFromScreen(*screen);
    }

    void Click(const std::string& name) {
        const std::optional<glm::vec2> at = OnWindow(name);
        ASSERT_TRUE(at.has_value()) << "@" << name << " is not on the screen";
        ASSERT_TRUE(host->Layout().ScreenRect().Contains(*at));
        PushMouse(SDL_MOUSEMOTION, *at);
        PushMouse(SDL_MOUSEBUTTONDOWN, *at);
        Frames(2);
        PushMouse(SDL_MOUSEBUTTONUP, *at);
        Frames(2);
    }

    std::vector<nlohmann::ordered_json> Lines(const std::string& event, size_t from = 0) {
        std::vector<nlohmann::ordered_json> found;
        const auto& lines = session.trace().Lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i]["event"] == event) {
                found.push_back(lines[i]);
            }
        }
        return found;
    }

    void SaveScreenshot(const std::string& name) {
        const std::filesystem::path folder(VORNIK_ARTIFACTS_DIR);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / name;
        std::string error;
        ASSERT_TRUE(desktop::SaveScreenshot(*host, 1, file, &error)) << error;
        std::cout << "screenshot: " << file.string() << "\n";
    }

    log::Capture capture;
    engine::Engine engine;
    host::HostSession session{engine};
    PageTrace pages{engine, session.trace()};
    MaterialPreview materials{engine};
    std::unique_ptr<desktop::DesktopHost> host;
    std::optional<PlayLabels> labels;
};

TEST_F(ShowcaseWindow, AClickedButtonVibratesAndNextTurnsToTheSecondPage) {
    const auto* pager = engine.FindObjectOfType<demos::HorizontalMultiView>();
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->currentView, 0);
    const auto opened = Lines("page");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["index"], 0);

    size_t before = session.trace().Lines().size();
    Click("VibrateHeartbeat");
    const auto sent = Lines("android", before);
    const auto waveform = std::find_if(sent.begin(), sent.end(), [](const auto& line) {
        return line.value("call", "") == "createWaveform";
    });
    ASSERT_NE(waveform, sent.end()) << "the click sent no vibration";
    EXPECT_EQ((*waveform)["timings"].size(), (*waveform)["amplitudes"].size());
    EXPECT_GT((*waveform)["timings"].size(), 2u);
    EXPECT_EQ(host->monitor().Timeline().LastPath(), vibration::BridgePath::Amplitudes);
    ASSERT_TRUE(session.device().Playing().has_value());
    // The monitor names the material, the control and the player behind it.
    const std::string& label = host->monitor().PlayLabel();
    EXPECT_TRUE(
        label.starts_with("heartbeat (haptics/heartbeat.json) \xc2\xb7 control "
                          "VibrateHeartbeat \xc2\xb7 vibration player "))
        << label;
    SaveScreenshot("showcase_window_vibrations.png");

    before = session.trace().Lines().size();
    Click("Next");
    EXPECT_EQ(pager->currentView, 1);
    const auto turned = Lines("page", before);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0]["index"], 1);
    // The first page slid away: its buttons are no longer where a finger can reach them.
    EXPECT_FALSE(OnWindow("VibrateHeartbeat").has_value());
    ASSERT_TRUE(OnWindow("Next").has_value());
    SaveScreenshot("showcase_window_page_2.png");
}

// On a phone without amplitude control the monitor judges the waveform the player made, not the
// on/off steps the phone received: it says which of double_click's soft taps vanish, as the
// haptics tool and the report do.
TEST_F(ShowcaseWindow, TheMonitorWarnsOfTheTapsAPhoneWithoutAmplitudeControlLoses) {
    const vibration::Phone& plain = *vibration::FindPhone("plain");
    host->SetDeviceProfile(plain.device);
    Frames(2);
    Click("VibrateDoubleClick");
    Frames(2);
    std::vector<std::string> shown;
    for (const auto& warning : host->monitor().Warnings()) {
        shown.push_back(warning.text);
    }
    bool lost = false;
    for (const auto& warning : host->monitor().Warnings()) {
        lost |= warning.kind == actuator::WaveformWarningKind::PartlyLost;
    }
    EXPECT_TRUE(lost) << ::testing::PrintToString(shown);
    EXPECT_NE(::testing::PrintToString(shown).find("the taps at 25 and 105 ms are not felt"),
              std::string::npos)
        << ::testing::PrintToString(shown);
}

// A pattern file dropped on the window plays on the phone, as the monitor shows.
TEST_F(ShowcaseWindow, APatternFileDroppedOnTheWindowPlaysOnThePhone) {
    const std::string file = std::string(VORNIK_SOURCE_DIR) + "/assets/raw/ramp.ahap";
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup(file.c_str());  // the host frees it, as SDL's own drops
    drop.drop.windowID = SDL_GetWindowID(host->window().Handle());
    const size_t before = session.trace().Lines().size();
    ASSERT_EQ(SDL_PushEvent(&drop), 1) << SDL_GetError();
    Frames(3);

    const auto sent = Lines("android", before);
    const auto waveform = std::find_if(sent.begin(), sent.end(), [](const auto& line) {
        return line.value("call", "") == "createWaveform";
    });
    ASSERT_NE(waveform, sent.end()) << "the dropped pattern sent no vibration";
    // ramp.ahap rises over 20 steps of 5 ms to full strength.
    const auto& amplitudes = (*waveform)["amplitudes"];
    ASSERT_EQ(amplitudes.size(), 40u);
    EXPECT_EQ(amplitudes.front(), 13);
    EXPECT_EQ(amplitudes.back(), 255);
    EXPECT_EQ(host->monitor().Timeline().LastPath(), vibration::BridgePath::Amplitudes);
    EXPECT_TRUE(capture.Contains(log::Level::Info, "playing " + file + ": 20 steps of 5 ms"));
    SaveScreenshot("showcase_window_pattern.png");
}

// A material file no page uses, dropped on the window, plays in a player of its own; one the
// renderer rejects plays nothing and says why.
TEST_F(ShowcaseWindow, AMaterialFileDroppedOnTheWindowPlaysOnThePhone) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vornik-drop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto drop = [this](const std::filesystem::path& file) {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(file.c_str());  // the host frees it, as SDL's own drops
        event.drop.windowID = SDL_GetWindowID(host->window().Handle());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        Frames(3);
    };
    const std::filesystem::path knock = folder / "knock.json";
    std::ofstream(knock) << R"({"version": 1, "name": "knock", "vibration": {"kind": "keyframes",
        "interpolation": "step", "keys": [[0, 0.8], [0.04, 0]]}})";
    size_t before = session.trace().Lines().size();
    drop(knock);
    const auto sent = Lines("android", before);
    const auto waveform = std::find_if(sent.begin(), sent.end(), [](const auto& line) {
        return line.value("call", "") == "createWaveform";
    });
    ASSERT_NE(waveform, sent.end()) << "the dropped material sent no vibration";
    EXPECT_EQ((*waveform)["amplitudes"][1], 204);
    EXPECT_NE(host->monitor().PlayLabel().find("knock ("), std::string::npos)
        << host->monitor().PlayLabel();
    EXPECT_TRUE(host->monitor().PlayLabel().ends_with("vibration player MaterialPreview"))
        << host->monitor().PlayLabel();
    SaveScreenshot("showcase_window_material.png");

    const std::filesystem::path broken = folder / "broken.json";
    std::ofstream(broken) << R"({"version": 1, "vibration": [)";
    before = session.trace().Lines().size();
    drop(broken);
    EXPECT_TRUE(Lines("android", before).empty()) << "a rejected material plays nothing";
    bool said = false;
    for (const std::string& text : capture.Texts(log::Level::Error)) {
        said |= text.find(broken.string() + ": not played: the renderer rejected the material: ") !=
                    std::string::npos &&
                text.find("parse error") != std::string::npos;
    }
    EXPECT_TRUE(said) << "the log says why";
    std::filesystem::remove_all(folder);
}

// The car page in the window: the world drawn on its sky behind the page's controls, the car
// driven by the held Accelerate button and followed by the camera.
TEST_F(ShowcaseWindow, TheCarPageDrawsItsWorldAndTheHeldAccelerateDrivesTheCar) {
    Click("Previous");  // from the first page round to the last, the car's
    ASSERT_EQ(engine.FindObjectOfType<demos::HorizontalMultiView>()->currentView, 5);
    Frames(60);  // the car lands
    const engine::SceneObject* car = nullptr;
    for (const auto* body : engine.FindObjectsOfType<demos::CarController>()) {
        car = &body->object();
    }
    ASSERT_NE(car, nullptr);
    const float start = car->transform().position().x;

    const std::optional<glm::vec2> pedal = OnWindow("Accelerate");
    ASSERT_TRUE(pedal.has_value());
    PushMouse(SDL_MOUSEMOTION, *pedal);
    PushMouse(SDL_MOUSEBUTTONDOWN, *pedal);
    Frames(120);
    host->RequestCapture();
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, *pedal);
    Frames(2);
    EXPECT_GT(car->transform().position().x, start + 2) << "two seconds of accelerating";

    const std::optional<desktop::Image> picture = host->TakeCapture();
    ASSERT_TRUE(picture.has_value());
    // Pixels of the sky, the ground and the car's body colour inside the phone's screen.
    const desktop::WindowRect screen = host->Layout().ScreenRect();
    int sky = 0, ground = 0, body = 0;
    const auto near = [](const std::array<uint8_t, 4>& p, int r, int g, int b) {
        return std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12;
    };
    for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.y + screen.height);
         y += 2) {
        for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.x + screen.width);
             x += 2) {
            const auto p = picture->Pixel(x, y);
            sky += near(p, 0x9f, 0xc8, 0xe8);
            ground += near(p, 0x5d, 0x8a, 0x3c);
            body += near(p, 217, 74, 59);
        }
    }
    EXPECT_GT(sky, 1000);
    EXPECT_GT(ground, 1000);
    EXPECT_GT(body, 20) << "the car is in view: the camera follows it";
    SaveScreenshot("showcase_window_car.png");
}

// A screenshot after an input script shows the page the script went to: Previous, from the first
// page round to the car's, whose sky fills the phone's screen.
TEST(ShowcaseScreenshot, AnInputScriptIsPlayedInTheWindowBeforeThePicture) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path folder(VORNIK_ARTIFACTS_DIR);
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "screenshot_script.txt";
    std::ofstream(script) << "click @Previous\nseconds 1\n";
    const std::filesystem::path picture = folder / "showcase_screenshot_script.png";
    std::filesystem::remove(picture);
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    std::ostringstream out, err;
    const int code =
        RunShowcase({"--screenshot", picture.string(), "--script", script.string()}, out, err);
    scene_data::SetAssetsFolder(std::nullopt);
    if (code != 0 && err.str().find("cannot start SDL video") != std::string::npos) {
        GTEST_SKIP() << err.str();
    }
    ASSERT_EQ(code, 0) << err.str();
    const desktop::Image image = desktop::LoadImage(picture);
    ASSERT_GT(image.width, 0);
    int sky = 0;
    for (int y = 0; y < image.height; y += 2) {
        for (int x = 0; x < image.width; x += 2) {
            const auto p = image.Pixel(x, y);
            sky += std::abs(p[0] - 0x9f) < 12 && std::abs(p[1] - 0xc8) < 12 &&
                   std::abs(p[2] - 0xe8) < 12;
        }
    }
    EXPECT_GT(sky, 1000) << "the car page is shown";
}

}  // namespace
}  // namespace vornik::showcase
