#pragma once

// The desktop preview: the engine's frames shown in a phone-shaped window, with the vibration
// monitor beside the phone and the vibrator heard as a tone. The host owns the window, drawing
// and audio only; the engine, its scenes and the simulated phone come from the caller, the same
// ones the headless host runs, so a scene behaves alike in both.
//
// Each frame: SDL events become the engine's input (a held left mouse button is touch 0 and the
// primary pointer; real touches are touches 1, 2, ...; positions in the phone's screen pixels,
// bottom-left origin), the engine ticks with the measured frame time (clamped, so a stall does not
// become a jump), then the world hooks, the canvases and the panel are drawn.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/host/desktop/audio_preview.h"
#include "platform/host/desktop/phone_profile.h"
#include "platform/host/desktop/vibration_monitor.h"
#include "platform/host/desktop/window.h"
#include "platform/host/gl/canvas_painter.h"
#include "platform/host/gl/font.h"
#include "platform/host/gl/image.h"
#include "platform/host/gl/mesh_painter.h"
#include "platform/host/gl/phone_layout.h"
#include "platform/host/gl/renderer_2d.h"
#include "platform/host/gl/texture.h"
#include "platform/host/gl/world_2d_view.h"
#include "platform/host/gl/world_draw_hook.h"
#include "platform/log/log.h"

union SDL_Event;

namespace vornik::engine {
class Engine;
}
namespace vornik::java {
class SimulatedDevice;
}

namespace vornik::desktop {

struct DesktopOptions {
    PhoneProfile phone = DefaultPhoneProfile();
    int panelWidth = 560;         // window pixels
    glm::ivec2 windowSize{0, 0};  // 0×0: fitted to the display
    bool hidden = false;          // tests and screenshots
    bool vsync = true;
    // Keep to the display's rate when the swap does not wait for it (no vsync, virtual displays);
    // benchmarks turn it off to see the cost of a frame.
    bool pace = true;
    bool audio = true;            // try to open an audio output
    bool allowOffscreen = false;  // WindowOptions::allowOffscreen: screenshots without a display
    std::filesystem::path assetsRoot;  // empty: scene_data::AssetsFolder()
    // A file dropped on the window, called between frames; without it a drop is logged and
    // ignored. The host knows no file kinds: the app decides what a dropped file does.
    std::function<void(const std::filesystem::path&)> onFileDropped;
    // The phone's back key (Escape, or a keyboard's Back key), called between frames; without it
    // the key does nothing. The host knows no scenes: the app decides where back goes.
    std::function<void()> onBack;
    // How a phone without amplitude control plays: at the threshold (false) or as pulses (true),
    // switched in the monitor's phone panel. The host knows no vibration bridge: whenever the
    // phone or this choice changes, onPhoneChange hears both and the app applies them.
    bool pulses = false;
    std::function<void(const java::DeviceProfile&, bool pulses)> onPhoneChange;
};

struct FrameTimes {
    float dt = 0;        // the frame time the engine was given, seconds
    float engineMs = 0;  // the engine's tick
    float drawMs = 0;    // world hooks, canvases, the panel and the swap
};

class DesktopHost {
  public:
    // Opens the window (throws WindowError when it cannot), applies the phone to the engine's
    // Screen and to the device's vibrator profile, and sets the device's clock to the engine's
    // game time (as the host session does).
    DesktopHost(engine::Engine& engine, java::SimulatedDevice& device, DesktopOptions options = {});
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // One frame with the measured frame time. False once the window has been asked to close.
    bool Frame();
    // One frame of dt seconds (scripted runs and screenshots).
    bool Frame(float dt);
    // Frames until the window closes.
    void Run();

    // The next frame's pixels are kept (read before the swap), for TakeCapture.
    void RequestCapture() { _captureRequested = true; }
    std::optional<Image> TakeCapture();

    const PhoneLayout& Layout() const { return _layout; }
    WindowRect PanelRect() const;
    Window& window() { return *_window; }
    MeshPainter& meshPainter() { return *_meshPainter; }
    VibrationMonitor& monitor() { return *_monitor; }
    AudioPreview& audio() { return _audio; }
    FrameTimes LastFrame() const { return _last; }
    // The device's clock: the engine's game time at the start of the frame.
    double Now() const;

    // Not owned; remove before the hook goes. The host's own MeshPainter, which draws the 3D
    // world, is the first.
    void AddWorldDrawHook(WorldDrawHook* hook);
    void RemoveWorldDrawHook(WorldDrawHook* hook);

    // Changes the phone's vibrator (the panel's controls call this): the device answers with it
    // from the next call on, and the bridge connects again so it learns the new API level.
    void SetDeviceProfile(const java::DeviceProfile& profile);

  private:
    void HandleEvent(const SDL_Event& event);
    void Relayout();
    void Draw(const FrameTimes& times);
    void DrawPhone();

    engine::Engine& _engine;
    java::SimulatedDevice& _device;
    DesktopOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer2D> _renderer;
    std::unique_ptr<Font> _font;
    std::unique_ptr<SpriteCache> _sprites;
    std::unique_ptr<CanvasPainter> _painter;
    std::unique_ptr<MeshPainter> _meshPainter;
    std::unique_ptr<World2DView> _world2D;
    std::unique_ptr<VibrationMonitor> _monitor;
    std::unique_ptr<log::CallbackSink> _logSink;
    AudioPreview _audio;
    PhoneLayout _layout;
    std::vector<WorldDrawHook*> _hooks;
    bool _imgui = false;

    std::chrono::steady_clock::time_point _lastFrameStart;
    bool _firstFrame = true;
    bool _quit = false;
    bool _mouseHeld = false;
    std::map<int64_t, int> _fingers;  // SDL finger id -> engine finger id
    int _nextFinger = 1;
    bool _captureRequested = false;
    std::optional<Image> _capture;
    FrameTimes _last;
    float _fps = 0;
};

}  // namespace vornik::desktop
