// The 3D world in the preview: primitives drawn as the main camera sees them, depth tested,
// shaded by the lights, the object's right on the screen's right. The screenshot is kept in
// artifacts/ of the build folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/screenshot.h"
#include "platform/java/simulated_device.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace vornik::desktop {
namespace {

class MeshPainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Window::DisplayNamed()) {
            GTEST_SKIP() << "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        DesktopOptions options;
        options.windowSize = {1100, 800};
        options.vsync = false;
        options.pace = false;
        options.audio = false;
        try {
            host = std::make_unique<DesktopHost>(engine, device, options);
        } catch (const WindowError& error) {
            GTEST_SKIP() << "no window can be opened here: " << error.what();
        }
    }

    render::MeshRenderer& Mesh(const char* name, render::PrimitiveType type, glm::vec3 at,
                               float scale, render::Color color) {
        auto& object = engine.CreateObject(name);
        object.transform().localPosition = at;
        object.transform().localScale = glm::vec3(scale);
        auto& renderer = object.AddComponent<render::MeshRenderer>();
        renderer.mesh = type;
        renderer.SetColor(color);
        return renderer;
    }
    // The window pixel where the camera shows a world point.
    std::array<uint8_t, 4> PixelAt(const Image& shot, glm::vec3 world) const {
        const glm::vec2 size = host->Layout().ScreenSize();
        const glm::vec3 viewport = camera->WorldToViewportPoint(world, size.x / size.y);
        const glm::vec2 at = host->Layout().WindowFromScreen(glm::vec2(viewport) * size);
        return shot.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    java::SimulatedDevice device;
    engine::Engine engine;
    java::ScopedJavaRuntime installed{&device};
    std::unique_ptr<DesktopHost> host;
    render::Camera* camera = nullptr;
};

TEST_F(MeshPainterTest, DrawsPrimitivesDepthTestedAndShadedAsTheCameraSeesThem) {
    auto& eye = engine.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.transform().localPosition = {0, 0, -6};
    camera = &eye.AddComponent<render::Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    auto& sun = engine.CreateObject("Sun");  // shining along +z, straight at what faces the camera
    auto& light = sun.AddComponent<render::Light>();
    light.intensity = 0.5f;
    auto& sky = engine.CreateObject("Sky").AddComponent<render::Light>();
    sky.type = render::LightType::Ambient;
    sky.color = {0.2f, 0.2f, 0.2f, 1};
    // The near sphere comes first, so only the depth test keeps the far box from covering it.
    Mesh("Near", render::PrimitiveType::Sphere, {0, 0, -2}, 1, {0, 1, 0, 1});
    Mesh("Far", render::PrimitiveType::Box, {1, 0, 0}, 2, {1, 0, 0, 1});
    Mesh("Capsule", render::PrimitiveType::Capsule, {-1, -0.9f, -2}, 0.3f, {1, 1, 1, 1});
    Mesh("Cylinder", render::PrimitiveType::Cylinder, {0.9f, -0.9f, -2}, 0.3f, {1, 1, 0, 1});
    Mesh("Ground", render::PrimitiveType::Plane, {0, -1.5f, 0}, 1, {0.5f, 0.5f, 0.5f, 1});

    host->Frame(1.0f / 60);
    host->RequestCapture();
    host->Frame(1.0f / 60);
    const std::optional<Image> shot = host->TakeCapture();
    ASSERT_TRUE(shot.has_value());
    const std::filesystem::path file =
        std::filesystem::path(VORNIK_ARTIFACTS_DIR) / "mesh_painter_test.png";
    std::string error;
    EXPECT_TRUE(SavePng(*shot, file, &error)) << error;
    std::cout << "screenshot: " << file.string() << "\n";

    const auto near = PixelAt(*shot, {0, 0, -2.5f});
    EXPECT_LT(near[0], 40);  // the sphere, in front of the box
    EXPECT_GT(near[1], 150);
    // The box's face towards the light: red × (0.2 ambient + 0.5 light).
    const auto face = PixelAt(*shot, {0.9f, 0.7f, -1});
    EXPECT_NEAR(face[0], 0.7 * 255, 12);
    EXPECT_LT(face[1], 30);
    // The box stands at +x, on the screen's right; left of the sphere is the background.
    const auto left = PixelAt(*shot, {-1.2f, 0.8f, 0});
    EXPECT_EQ(left[0], 0);
    EXPECT_GT(left[2], 240);
    EXPECT_EQ(host->meshPainter().LastFrame().meshes, 5);
}

}  // namespace
}  // namespace vornik::desktop
