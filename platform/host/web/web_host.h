#pragma once

// The web host: the engine's frames drawn with WebGL 2 in the page's canvas, with the same GL
// painters as the desktop preview, and the browser's input. The host owns the canvas's drawing
// and input only; the engine, its scenes and the simulated phone with the browser's vibrator
// (BrowserPhone) come from the caller, the same session the headless host runs, so a scene
// behaves alike everywhere.
//
// Two frames:
//   - Phone: the page is the phone's screen, full-screen: the engine's screen is the canvas in
//     device pixels, its safe area the CSS env(safe-area-inset-*) insets;
//   - Desktop: a phone-shaped frame (the notched portrait phone of the desktop preview) with the
//     small monitor of the last vibration beside it.
// A caller that plays an input script keeps the engine's screen as the headless host has it, so
// the script presses where it does there; the frame only shows it.
//
// Input: the mouse is touch 0 and the pointer; the first finger down (with none other held) is
// touch 0 and the pointer too, as on a phone, later fingers touches 1, 2, ...; positions in the
// phone's screen pixels, bottom-left origin. Events arrive between frames and are seen by the
// next tick. Frames run on requestAnimationFrame.

#include <emscripten/html5.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/host/gl/canvas_painter.h"
#include "platform/host/gl/font.h"
#include "platform/host/gl/mesh_painter.h"
#include "platform/host/gl/phone_layout.h"
#include "platform/host/gl/renderer_2d.h"
#include "platform/host/gl/texture.h"
#include "platform/host/gl/world_2d_view.h"
#include "platform/host/web/browser_phone.h"
#include "platform/ui/device_screen.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::web {

enum class PageFrame { Phone, Desktop };

struct WebOptions {
    PageFrame frame = PageFrame::Desktop;
    // Give the engine the frame's screen (the page's on a phone, the notched phone's on a
    // desktop); false keeps the engine's own, as a scripted run needs.
    bool applyScreen = true;
    std::filesystem::path assetsRoot;  // empty: scene_data::AssetsFolder()
    std::string canvas = "#canvas";    // CSS selector of the page's canvas
    // Called after each tick (the phone's replays, the storage's copy).
    std::function<void()> afterTick;
};

// Thrown when the canvas cannot draw (no WebGL 2); the message says so for the page.
struct WebError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WebHost {
  public:
    // Makes the WebGL 2 context (throws WebError), the painters and the input callbacks, and
    // applies the screen. The phone's monitor is drawn beside the frame; the phone must outlive
    // the host.
    WebHost(engine::Engine& engine, const BrowserPhone& phone, WebOptions options = {});
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // One engine tick of dt seconds and the after-tick call, without drawing (scripted runs).
    void Tick(float dt);
    // Draws the frame as the engine's state has it.
    void Draw();

    // Frames on requestAnimationFrame from now on, each a tick of the measured time (clamped)
    // and a drawing; frozen, each only draws (the state a scripted run left stays on screen).
    void Run();
    void SetFrozen(bool frozen) { _frozen = frozen; }

    double Now() const;

  private:
    static EM_BOOL OnAnimationFrame(double time, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);

    void FitCanvas();
    void Relayout();
    void HandleMouse(int type, const EmscriptenMouseEvent& event);
    void HandleTouch(int type, const EmscriptenTouchEvent& event);
    void Press(int finger, glm::vec2 screen);
    void Move(int finger, glm::vec2 screen);
    void Release(int finger, glm::vec2 screen);
    desktop::WindowRect MonitorRect() const;

    engine::Engine& _engine;
    const BrowserPhone& _phone;
    WebOptions _options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    std::unique_ptr<desktop::Renderer2D> _renderer;
    std::unique_ptr<desktop::Font> _font;
    std::unique_ptr<desktop::SpriteCache> _sprites;
    std::unique_ptr<desktop::CanvasPainter> _painter;
    std::unique_ptr<desktop::MeshPainter> _meshPainter;
    std::unique_ptr<desktop::World2DView> _world2D;

    ui::DeviceScreen _screen;  // what the frame shows
    ui::Rect _notch;
    float _cornerRadius = 0;
    desktop::PhoneLayout _layout;
    glm::ivec2 _cssSize{0};       // the canvas in CSS pixels: the layout's coordinates
    glm::ivec2 _drawableSize{0};  // in device pixels

    bool _frozen = false;
    double _lastFrameMs = -1;
    bool _mouseHeld = false;
    std::map<long, int> _fingers;  // browser touch id -> engine finger
    bool _pointerFinger = false;   // touch 0 is held by a finger
};

}  // namespace vornik::web
