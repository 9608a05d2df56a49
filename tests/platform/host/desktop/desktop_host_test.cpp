// The preview window as a designer uses it: a page with a vibration button, clicked with the
// mouse through SDL's event queue; the vibration must reach the phone and show in the monitor.
// The screenshots it takes are kept in artifacts/ of the build folder (their paths are printed).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "tests/fixtures/sdl_mouse.h"
#include "tests/fixtures/temp_path.h"

namespace vornik::desktop {
namespace {

using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

// 300 ms rising from soft to strong, the way a player sends a material: two entries a step.
struct Waveform {
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;
};
Waveform Ramp() {
    Waveform w;
    for (int step = 0; step < 60; ++step) {
        const int32_t amplitude = 40 + step * 3;
        w.timings.insert(w.timings.end(), {0, 5});
        w.amplitudes.insert(w.amplitudes.end(), {amplitude, amplitude});
    }
    return w;
}

// Screenshots are kept where a person or CI looks for them after the run: artifacts/ in the build
// folder, whichever folder the test ran in.
std::filesystem::path ArtifactsFolder() {
    const std::filesystem::path folder(VORNIK_ARTIFACTS_DIR);
    std::filesystem::create_directories(folder);
    return folder;
}

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Window::DisplayNamed()) {
            GTEST_SKIP() << "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        }
        // No sound card is needed: the preview plays into SDL's dummy output.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Bridge::Disconnect();
        BuildPage();
        options.windowSize = {1100, 800};
        options.vsync = false;
        options.pace = false;
        OpenWindow();
    }
    void TearDown() override {
        host.reset();
        Bridge::Disconnect();
    }

    void OpenWindow() {
        host.reset();
        try {
            host = std::make_unique<DesktopHost>(engine, device, options);
        } catch (const WindowError& error) {
            GTEST_SKIP() << "no window can be opened here: " << error.what();
        }
    }

    void BuildPage() {
        auto& canvasObject = engine.CreateObject("Canvas");
        canvasRoot = &canvasObject;
        auto& canvas = canvasObject.AddComponent<ui::Canvas>();
        canvas.scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
        canvasObject.AddComponent<ui::RectTransform>();
        engine.CreateObject("EventSystem").AddComponent<ui::EventSystem>();

        auto& background = engine.CreateObject("Background", &canvasObject);
        auto& backgroundRect = background.AddComponent<ui::RectTransform>();
        backgroundRect.SetAnchors({0, 0}, {1, 1});
        backgroundRect.SetSizeDelta({0, 0});
        background.AddComponent<ui::Image>().color = {0.93f, 0.94f, 0.96f, 1};

        auto& buttonObject = engine.CreateObject("Vibrate", &canvasObject);
        buttonRect = &buttonObject.AddComponent<ui::RectTransform>();
        buttonRect->SetSizeDelta({600, 180});
        auto& image = buttonObject.AddComponent<ui::Image>();
        image.color = {0.25f, 0.35f, 0.85f, 1};
        image.sprite = ui::Sprite::Builtin(ui::SpriteShape::Rounded);
        buttonImage = &image;
        auto& button = buttonObject.AddComponent<ui::Button>();
        button.onClick.Subscribe([] {
            Waveform w = Ramp();
            Bridge::Vibrate(w.timings, w.amplitudes, -1, false);
        });
        auto& label = engine.CreateObject("Label", &buttonObject);
        auto& labelRect = label.AddComponent<ui::RectTransform>();
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.SetSizeDelta({0, 0});
        auto& text = label.AddComponent<ui::Text>();
        text.text = "Vibrate";
        text.fontSize = 64;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host->Frame(1.0f / 60.0f);
        }
    }

    void PushMouse(Uint32 type, glm::vec2 at) {
        vornik::testing::PushMouse(host->window().Handle(), type, at);
    }

    DesktopOptions options;
    log::Capture capture;
    java::SimulatedDevice device;
    engine::Engine engine;
    java::ScopedJavaRuntime installed{&device};
    engine::SceneObject* canvasRoot = nullptr;
    ui::RectTransform* buttonRect = nullptr;
    ui::Image* buttonImage = nullptr;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, ClickingAVibrationButtonVibratesAndShowsTheWaveform) {
    Frames(3);
    const glm::vec2 target = host->Layout().WindowFromScreen(buttonRect->WorldRect().center());
    ASSERT_TRUE(host->Layout().ScreenRect().Contains(target));

    PushMouse(SDL_MOUSEMOTION, target);
    PushMouse(SDL_MOUSEBUTTONDOWN, target);
    Frames(2);
    PushMouse(SDL_MOUSEBUTTONUP, target);
    Frames(6);  // 100 ms into the 300 ms waveform

    // The phone was asked for the waveform, amplitudes and all.
    std::optional<java::DeviceCall> waveform;
    for (const java::DeviceCall& call : device.Calls()) {
        if (call.member == "createWaveform") {
            waveform = call;
        }
    }
    ASSERT_TRUE(waveform.has_value()) << "the click sent no vibration";
    const auto* amplitudes = waveform->ArgumentAs<std::vector<int32_t>>(1);
    ASSERT_NE(amplitudes, nullptr);
    EXPECT_EQ(amplitudes->size(), 120u);
    EXPECT_EQ(host->monitor().Timeline().LastPath(), vibration::BridgePath::Amplitudes);
    ASSERT_TRUE(device.Playing().has_value());
    EXPECT_GT(device.AmplitudeAt(host->Now()), 0) << "the vibration should still be playing";

    host->RequestCapture();
    Frames(1);
    const std::optional<Image> shot = host->TakeCapture();
    ASSERT_TRUE(shot.has_value());
    const std::filesystem::path file = ArtifactsFolder() / "desktop_host_test.png";
    std::string error;
    EXPECT_TRUE(SavePng(*shot, file, &error)) << error;
    std::cout << "screenshot: " << file.string() << "\n";

    // The monitor's plot is filled with the waveform's colour, rising left to right.
    const WindowRect plot = host->monitor().WaveformRect();
    ASSERT_GT(plot.width, 50);
    const auto isWaveform = [](std::array<uint8_t, 4> p) {
        return std::abs(p[0] - kWaveformRgb[0]) < 12 && std::abs(p[1] - kWaveformRgb[1]) < 12 &&
               std::abs(p[2] - kWaveformRgb[2]) < 12;
    };
    const auto filledHeight = [&](float fraction) {
        const int x = static_cast<int>(plot.x + plot.width * fraction);
        int filled = 0;
        for (int y = static_cast<int>(plot.y); y < static_cast<int>(plot.y + plot.height); ++y) {
            filled += isWaveform(shot->Pixel(x, y));
        }
        return filled;
    };
    const int early = filledHeight(0.1f);
    const int late = filledHeight(0.9f);
    EXPECT_GT(early, 5) << "no waveform drawn in the monitor";
    EXPECT_GT(late, early + 20) << "the ramp should be drawn rising";

    // The button itself is on the phone's screen, in its colour (left of its label).
    const auto pixel = shot->Pixel(static_cast<int>(target.x) - 70, static_cast<int>(target.y));
    EXPECT_LT(pixel[0], 120);
    EXPECT_GT(pixel[2], 150);
}

TEST_F(DesktopHostTest, AMaskedImageShowsOnlyInsideItsMaskAndWhatComesAfterIsUnclipped) {
    // A 200-pixel mask low on the screen over a red image twice its size, then a green one
    // beside it drawn after, outside the mask's reach.
    engine::SceneObject& canvas = *canvasRoot;
    auto& maskObject = engine.CreateObject("Mask", &canvas);
    auto& maskRect = maskObject.AddComponent<ui::RectTransform>();
    maskRect.SetSizeDelta({200, 200});
    maskRect.SetAnchoredPosition({0, -500});
    maskObject.AddComponent<ui::RectMask2D>();
    auto& inside = engine.CreateObject("Red", &maskObject);
    inside.AddComponent<ui::RectTransform>().SetSizeDelta({400, 400});
    inside.AddComponent<ui::Image>().color = {1, 0, 0, 1};
    auto& after = engine.CreateObject("Green", &canvas);
    auto& afterRect = after.AddComponent<ui::RectTransform>();
    afterRect.SetSizeDelta({100, 100});
    afterRect.SetAnchoredPosition({300, -500});
    after.AddComponent<ui::Image>().color = {0, 1, 0, 1};
    Frames(2);
    host->RequestCapture();
    Frames(1);
    const std::optional<Image> shot = host->TakeCapture();
    ASSERT_TRUE(shot.has_value());
    const auto at = [&](glm::vec2 screen) {
        const glm::vec2 window = host->Layout().WindowFromScreen(screen);
        return shot->Pixel(static_cast<int>(window.x), static_cast<int>(window.y));
    };
    const glm::vec2 centre = maskRect.WorldRect().center();
    const float half = maskRect.WorldRect().width / 2;
    const auto red = at(centre + glm::vec2(half * 0.8f, half * 0.8f));
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    for (const glm::vec2 outside : {glm::vec2(half * 1.5f, 0), glm::vec2(0, -half * 1.5f)}) {
        const auto pixel = at(centre + outside);
        EXPECT_GT(pixel[1], 200) << "the image shows past its mask";
    }
    const auto green = at(afterRect.WorldRect().center());
    EXPECT_LT(green[0], 60);
    EXPECT_GT(green[1], 200);
    EXPECT_LT(green[2], 60);
}

TEST_F(DesktopHostTest, ThePhoneIsDrawnWholeThoughOnlyWhatShowsIsShaded) {
    Frames(2);
    host->RequestCapture();
    Frames(1);
    const std::optional<Image> shot = host->TakeCapture();
    ASSERT_TRUE(shot.has_value());
    const auto at = [&](float x, float y) {
        return shot->Pixel(static_cast<int>(x), static_cast<int>(y));
    };
    const auto near = [](std::array<uint8_t, 4> p, int r, int g, int b) {
        return std::abs(p[0] - r) < 6 && std::abs(p[1] - g) < 6 && std::abs(p[2] - b) < 6;
    };
    const WindowRect body = host->Layout().BodyRect();
    const WindowRect screen = host->Layout().ScreenRect();
    // The bezel beside and above the screen, and the screen's rounded corner: the body's grey.
    EXPECT_TRUE(near(at((body.x + screen.x) / 2, screen.y + screen.height / 2), 41, 43, 48));
    EXPECT_TRUE(near(at(screen.x + screen.width / 2, (body.y + screen.y) / 2), 41, 43, 48));
    EXPECT_TRUE(near(at(screen.x + 1, screen.y + 1), 41, 43, 48)) << "the corner is not rounded";
    EXPECT_TRUE(near(at(screen.x + screen.width - 2, screen.y + screen.height - 2), 41, 43, 48));
    // Inside the screen, the page's light background; outside the body, the window's dark one.
    EXPECT_GT(at(screen.x + 30, screen.y + 30)[0], 200);
    EXPECT_LT(at(body.x - 3, body.y + body.height / 2)[0], 30);
}

// A scene's sprites are where its assets are, whichever folder that is: the window looks there,
// not in the source tree it was built from.
TEST_F(DesktopHostTest, SpritesAreFoundInTheAssetsFolderInUse) {
    const std::filesystem::path folder =
        vornik::testing::UniqueTempPath("desktop_host_test_assets");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sprites");
    std::filesystem::copy_file(
        std::filesystem::path(VORNIK_SOURCE_DIR) / "assets/sprites/tile_matching/gem.png",
        folder / "sprites/only_here.png");
    scene_data::SetAssetsFolder(folder);
    OpenWindow();
    buttonImage->sprite.file = "sprites/only_here.png";
    Frames(2);
    scene_data::SetAssetsFolder(std::nullopt);
    std::filesystem::remove_all(folder);
    for (const std::string& warning : capture.Texts(log::Level::Warning)) {
        EXPECT_EQ(warning.find("only_here"), std::string::npos) << warning;
    }
}

TEST_F(DesktopHostTest, APhoneWithoutAmplitudeControlPlaysOnOff) {
    java::DeviceProfile profile = device.Profile();
    profile.amplitudeControl = false;
    host->SetDeviceProfile(profile);
    EXPECT_EQ(host->window().Title(), "Vornik showcase - API 33, no amplitude control")
        << "the title follows the phone, not the one the window opened as";
    profile.apiLevel = 30;
    host->SetDeviceProfile(profile);
    EXPECT_EQ(host->window().Title(), "Vornik showcase - No amplitude control, API 30");
    Frames(2);
    const glm::vec2 target = host->Layout().WindowFromScreen(buttonRect->WorldRect().center());
    PushMouse(SDL_MOUSEBUTTONDOWN, target);
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, target);
    Frames(2);
    EXPECT_EQ(host->monitor().Timeline().LastPath(), vibration::BridgePath::OnOff);
    EXPECT_EQ(device.AmplitudeAt(host->Now()), 0) << "a soft start is off on such a phone";

    const std::filesystem::path file = ArtifactsFolder() / "desktop_on_off.png";
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*host, 3, file, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::cout << "screenshot: " << file.string() << "\n";

    // A cancel leaves the plot showing the vibration, marked where it was cut short.
    Bridge::Cancel();
    Frames(2);
    ASSERT_TRUE(host->monitor().Last().Vibration());
    EXPECT_TRUE(host->monitor().Last().CancelledAfter());
    const std::filesystem::path cancelled = ArtifactsFolder() / "desktop_after_cancel.png";
    ASSERT_TRUE(SaveScreenshot(*host, 3, cancelled, &error)) << error;
    std::cout << "screenshot: " << cancelled.string() << "\n";

    // The bridge connected at API 30; a phone below 26 means connecting again, as on that phone.
    profile.apiLevel = 25;
    host->SetDeviceProfile(profile);
    PushMouse(SDL_MOUSEBUTTONDOWN, target);
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, target);
    Frames(2);
    EXPECT_EQ(host->monitor().Timeline().LastPath(), vibration::BridgePath::LegacyBuzz);
}

}  // namespace
}  // namespace vornik::desktop
