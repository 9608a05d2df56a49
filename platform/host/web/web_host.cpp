/*
 * Shows the engine in a WebGL 2 canvas and feeds it the page's mouse and touch events. Each
 * animation frame ticks the engine unless frozen, then refits the canvas, rebuilds the layout and
 * paints. Events that arrive between frames are turned into screen positions by the latest layout
 * and go straight to the engine's input. Drawing and input share the canvas size, the screen and
 * the layout, which have to be updated in that order. Mouse and fingers share touch 0, and two
 * flags keep it to one holder at a time.
 */
#include "platform/host/web/web_host.h"

#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/host/gl/gl.h"
#include "platform/host/web/browser.h"
#include "platform/host/web/touch_numbers.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/screen.h"

namespace vornik::web {
namespace {

using desktop::Color;
using desktop::PhoneLayout;
using desktop::WindowRect;

constexpr float kLongestFrame = 0.1f;  // a tab in the background is not a jump when it returns
constexpr float kMonitorWidth = 300;   // CSS pixels, beside the phone on a desktop browser
constexpr float kMonitorGap = 24;
constexpr float kFrameMargin = 12;          // around the phone's body
constexpr float kMonitorMinimumRoom = 620;  // narrower pages show the phone alone
constexpr const char* kContext = "web host";

const Color kBackground{0.09f, 0.10f, 0.12f, 1};
const Color kBody{0.16f, 0.17f, 0.19f, 1};
const Color kScreenOff{0, 0, 0, 1};
const Color kSafeArea{1, 1, 1, 0.08f};

// The desktop preview's default phone: a tall portrait screen with a camera notch.
constexpr float kFrameCornerRadius = 100;
// Centred, as 110 is half of the 220 width, with 16 pixels of screen above it: the origin is at
// the bottom, and 80 - 64 = 16.
ui::Rect FrameNotch(const ui::DeviceScreen& screen) {
    const float width = static_cast<float>(screen.size.x);
    const float height = static_cast<float>(screen.size.y);
    return {width / 2 - 110, height - 80, 220, 64};
}

}  // namespace

// The context comes first, since the renderer and the painters are made in it. FitCanvas and
// Relayout at the end give input and drawing a valid layout from the start.
WebHost::WebHost(engine::Engine& engine, const BrowserPhone& phone, WebOptions options)
    : _engine(engine), _phone(phone), _options(std::move(options)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = true;
    _context = emscripten_webgl_create_context(_options.canvas.c_str(), &attributes);
    if (_context <= 0) {
        throw WebError("this browser cannot draw the showcase: WebGL 2 is not available (error " +
                       std::to_string(static_cast<long>(_context)) + ")");
    }
    emscripten_webgl_make_context_current(_context);
    try {
        _renderer = std::make_unique<desktop::Renderer2D>();
        _meshPainter = std::make_unique<desktop::MeshPainter>();
    } catch (const std::runtime_error& error) {
        // A constructor that throws never reaches its destructor, so the context is given back
        // here.
        emscripten_webgl_destroy_context(_context);
        throw WebError(std::string("the showcase cannot draw here: ") + error.what());
    }
    _world2D = std::make_unique<desktop::World2DView>();

    const std::filesystem::path assets =
        _options.assetsRoot.empty() ? scene_data::AssetsFolder() : _options.assetsRoot;
    std::string searched;
    if (const auto file = desktop::Font::Find(assets, &searched)) {
        try {
            _font = std::make_unique<desktop::Font>(*file);
        } catch (const desktop::FontError& error) {
            log::Warning(std::string(error.what()) + "; labels are not drawn", kContext);
        }
    } else {
        log::Warning("no font found (looked for " + searched + "); labels are not drawn", kContext);
    }
    _sprites = std::make_unique<desktop::SpriteCache>(assets);
    _painter = std::make_unique<desktop::CanvasPainter>(*_renderer, _font.get(), *_sprites);

    const char* canvas = _options.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, this, true, &WebHost::OnMouse);
    // Moves and releases are followed past the canvas's edge, as a drag off the screen goes on.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                      &WebHost::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebHost::OnMouse);
    emscripten_set_touchstart_callback(canvas, this, true, &WebHost::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, true, &WebHost::OnTouch);
    emscripten_set_touchend_callback(canvas, this, true, &WebHost::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, &WebHost::OnTouch);

    // FitCanvas leaves _screen alone in this mode, so the engine's own profile is copied here for
    // Relayout to use.
    if (!_options.applyScreen) {
        _screen = _engine.Service<ui::Screen>().profile();
    }
    FitCanvas();
    Relayout();
}

// The callbacks hold this, so they go first. The drawing objects follow, the canvas painter before
// the sprites, font and renderer it was given, all while their context still exists.
WebHost::~WebHost() {
    const char* canvas = _options.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
    _painter.reset();
    _sprites.reset();
    _font.reset();
    _world2D.reset();
    _meshPainter.reset();
    _renderer.reset();
    emscripten_webgl_destroy_context(_context);
}

double WebHost::Now() const {
    return static_cast<double>(_engine.time().time());
}

// Measures the canvas on every drawing but acts only when a size has changed. A canvas of 390 by
// 844 CSS pixels at a ratio of 3 gets 1170 by 2532 device pixels.
void WebHost::FitCanvas() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(_options.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const glm::ivec2 css(std::max(1, static_cast<int>(std::lround(cssWidth))),
                         std::max(1, static_cast<int>(std::lround(cssHeight))));
    // Rounded from the unrounded CSS size: 390.5 at a ratio of 2 gives 781, where rounding first
    // would give 782.
    const glm::ivec2 drawable(std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                              std::max(1, static_cast<int>(std::lround(cssHeight * ratio))));
    if (css == _cssSize && drawable == _drawableSize) {
        return;
    }
    _cssSize = css;
    _drawableSize = drawable;
    emscripten_set_canvas_element_size(_options.canvas.c_str(), drawable.x, drawable.y);

    if (!_options.applyScreen) {
        return;  // the engine's screen stays; only the layout follows the page
    }
    if (_options.frame == PageFrame::Phone) {
        // The page is the screen: device pixels, the insets the phone keeps clear made safe.
        const SafeInsets insets = SafeAreaInsets();
        const auto px = [ratio](double css) { return static_cast<float>(css * ratio); };
        _screen.name = "this phone's browser";
        _screen.size = drawable;
        const float left = px(insets.left);
        const float bottom = px(insets.bottom);
        // The rectangle starts at the bottom left, so the top inset only shortens it. With 2532
        // pixels, a ratio of 3 and insets of 47 above and 34 below, it starts at 102 and is 2532 -
        // 102 - 141 = 2289 high. The floor of 1 holds when the insets exceed the canvas.
        _screen.safeArea = {
            left, bottom, std::max(1.0f, static_cast<float>(drawable.x) - left - px(insets.right)),
            std::max(1.0f, static_cast<float>(drawable.y) - bottom - px(insets.top))};
        _notch = {};
        _cornerRadius = 0;
    } else {
        _screen = ui::DeviceScreen::NotchedPortrait();
        _screen.name = "Phone in the browser";
        _notch = FrameNotch(_screen);
        _cornerRadius = kFrameCornerRadius;
    }
    if (!_engine.Service<ui::Screen>().SetProfile(_screen)) {
        log::Warning("the page's screen was refused; the engine keeps its own", kContext);
        // The engine's profile is copied back after a refusal, so that drawing and touch positions
        // still match the screen the engine uses.
        _screen = _engine.Service<ui::Screen>().profile();
    }
}

// An empty rectangle means no monitor. Relayout and Draw both test its width, so the phone gets
// the room exactly when nothing is drawn there.
desktop::WindowRect WebHost::MonitorRect() const {
    const float width = static_cast<float>(_cssSize.x);
    const float height = static_cast<float>(_cssSize.y);
    if (_options.frame != PageFrame::Desktop || width < kMonitorMinimumRoom) {
        return {};
    }
    return {width - kMonitorWidth - kMonitorGap, kMonitorGap, kMonitorWidth,
            std::min(300.0f, height - 2 * kMonitorGap)};
}

void WebHost::Relayout() {
    const glm::vec2 screenSize(_screen.size);
    const glm::vec2 css(_cssSize);
    if (_options.frame == PageFrame::Phone) {
        // No bezel: the screen is the whole canvas.
        const float bezel = PhoneLayout::kBezel;
        // The area reaches one bezel past the canvas on each side, so the bezel falls outside the
        // page.
        _layout = PhoneLayout(screenSize, {-bezel, -bezel, css.x + 2 * bezel, css.y + 2 * bezel});
        return;
    }
    const WindowRect monitor = MonitorRect();
    // For a page 1000 wide the monitor starts at 676, the phone's room ends at 652, and the
    // margins leave it 628.
    const float room = monitor.width > 0 ? monitor.x - kMonitorGap : css.x;
    _layout = PhoneLayout(screenSize, {kFrameMargin, kFrameMargin, room - 2 * kFrameMargin,
                                       css.y - 2 * kFrameMargin});
}

void WebHost::Tick(float dt) {
    // NaN compares false with everything, so the sign test alone would let it through to the
    // engine. A bad dt still ticks, by zero seconds, and still makes the after-tick call.
    if (!std::isfinite(dt) || dt < 0) {
        dt = 0;
    }
    _engine.Tick(dt);
    if (_options.afterTick) {
        _options.afterTick();
    }
}

void WebHost::Draw() {
    FitCanvas();
    Relayout();
    emscripten_webgl_make_context_current(_context);
    _renderer->Begin(_cssSize, _drawableSize);
    _renderer->Clear(kBackground);
    const WindowRect screen = _layout.ScreenRect();
    const float scale = _layout.Scale();
    const bool framed = _options.frame == PageFrame::Desktop;
    if (framed) {
        const WindowRect body = _layout.BodyRect();
        _renderer->FillRoundedRect(body, _cornerRadius * scale + PhoneLayout::kBezel, kBody);
        _renderer->FillRoundedRect(screen, _cornerRadius * scale, kScreenOff);
    }
    _renderer->SetClip(screen);
    _painter->Paint(_engine, _layout, desktop::CanvasPainter::Layer::Backdrop);
    desktop::WorldDrawContext context{_engine, _layout, *_renderer, _cssSize, _drawableSize};
    _meshPainter->DrawMeshes(context);
    _world2D->DrawMeshes(context);
    _meshPainter->DrawShapes(context);
    _world2D->DrawShapes(context);
    _painter->Paint(_engine, _layout, desktop::CanvasPainter::Layer::Front);
    if (framed) {
        // As the desktop preview shows them: the unsafe bands faintly, the notch over the page.
        const ui::Rect safe = _screen.safeArea;
        const glm::vec2 size(_screen.size);
        // Screen y grows upwards and window y downwards, so the safe area's yMax is its upper edge
        // in the window, and the top band runs from the screen's edge down to it.
        const glm::vec2 safeTop = _layout.WindowFromScreen({0, safe.yMax()});
        const glm::vec2 safeBottom = _layout.WindowFromScreen({0, safe.yMin()});
        if (safe.yMax() < size.y) {
            _renderer->FillRect({screen.x, screen.y, screen.width, safeTop.y - screen.y},
                                kSafeArea);
        }
        if (safe.yMin() > 0) {
            _renderer->FillRect(
                {screen.x, safeBottom.y, screen.width, screen.y + screen.height - safeBottom.y},
                kSafeArea);
        }
        if (_notch.width > 0 && _notch.height > 0) {
            const glm::vec2 topLeft = _layout.WindowFromScreen({_notch.xMin(), _notch.yMax()});
            _renderer->FillRoundedRect(
                {topLeft.x, topLeft.y, _notch.width * scale, _notch.height * scale},
                _notch.height * scale / 2, kScreenOff);
        }
    }
    _renderer->SetClip(std::nullopt);
    if (framed) {
        // The clip is a plain rectangle, so the scene may have filled the screen's square corners;
        // they are painted over in the body's colour.
        _renderer->FillOutsideRoundedRect(screen, screen, _cornerRadius * scale, kBody);
        const WindowRect monitor = MonitorRect();
        if (monitor.width > 0) {
            _phone.monitor().Draw(*_renderer, _font.get(), monitor, Now());
        }
    }
    _renderer->End();
}

void WebHost::Run() {
    // The loop keeps this pointer and goes on as long as the callback returns true, so the host
    // has to outlive it.
    emscripten_request_animation_frame_loop(&WebHost::OnAnimationFrame, this);
}

EM_BOOL WebHost::OnAnimationFrame(double time, void* self) {
    WebHost& host = *static_cast<WebHost*>(self);
    if (!host._frozen) {
        // Times are in milliseconds, and a negative _lastFrameMs marks the first frame, which has
        // nothing to measure from and gets a sixtieth of a second. A gap of 5 seconds is cut to
        // 0.1 by the clamp below.
        const float dt = host._lastFrameMs < 0
                             ? 1.0f / 60.0f
                             : static_cast<float>((time - host._lastFrameMs) / 1000.0);
        host.Tick(std::clamp(dt, 0.0f, kLongestFrame));
    }
    // Kept up while frozen too, so the first tick after a freeze covers one frame and not the
    // whole pause.
    host._lastFrameMs = time;
    host.Draw();
    return EM_TRUE;
}

EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<WebHost*>(self)->HandleMouse(type, *event);
    return EM_FALSE;  // the page's own handlers (the start screen) see it too
}

EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebHost*>(self)->HandleTouch(type, *event);
    // Handled: the browser then makes no mouse events of its own from the touch, nor scrolls.
    return EM_TRUE;
}

// Finger 0 drives the engine's pointer as well as its touch, and the position is set before the
// press so that the press does not land at the old place.
void WebHost::Press(int finger, glm::vec2 screen) {
    engine::Input& input = _engine.input();
    if (finger == 0) {
        input.SetMousePosition(screen);
        input.PressMouse();
    }
    input.PressTouch(finger, screen);
}

void WebHost::Move(int finger, glm::vec2 screen) {
    engine::Input& input = _engine.input();
    if (finger == 0) {
        input.SetMousePosition(screen);
    }
    input.MoveTouch(finger, screen);
}

// Moves first, so the release happens at the final position even when no move event came before
// it.
void WebHost::Release(int finger, glm::vec2 screen) {
    engine::Input& input = _engine.input();
    Move(finger, screen);
    if (finger == 0) {
        input.ReleaseMouse();
    }
    input.ReleaseTouch(finger);
}

void WebHost::HandleMouse(int type, const EmscriptenMouseEvent& event) {
    // Client coordinates are taken as the layout's own, so the canvas's corner has to be the
    // viewport's.
    const glm::vec2 at(static_cast<float>(event.clientX), static_cast<float>(event.clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event.button != 0 || _pointerFinger) {
                return;
            }
            // No value means the point is off the screen: a press must begin on it, though a drag
            // may then leave it.
            if (const auto screen = _layout.ScreenFromWindow(at)) {
                _mouseHeld = true;
                Press(0, *screen);
            }
            return;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (_pointerFinger) {
                return;
            }
            if (_mouseHeld) {
                Move(0, _layout.ClampedScreenFromWindow(at));
            } else {
                _engine.input().SetMousePosition(_layout.ClampedScreenFromWindow(at));
            }
            return;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event.button != 0 || !_mouseHeld) {
                return;
            }
            _mouseHeld = false;
            Release(0, _layout.ClampedScreenFromWindow(at));
            return;
        default:
            return;
    }
}

void WebHost::HandleTouch(int type, const EmscriptenTouchEvent& event) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        if (!touch.isChanged) {
            continue;
        }
        const glm::vec2 at(static_cast<float>(touch.clientX), static_cast<float>(touch.clientY));
        const auto known = _fingers.find(touch.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            const auto screen = _layout.ScreenFromWindow(at);
            // A finger that lands off the screen is not entered in _fingers, so its later moves
            // and its lift are ignored too.
            if (!screen || known != _fingers.end()) {
                continue;
            }
            // With fingers 0 and 1 down and 0 lifted, the next finger takes 0 again; while the
            // mouse is held the lowest is 1.
            const int finger = NextTouchNumber(_fingers, _mouseHeld);
            _fingers[touch.identifier] = finger;
            // Joined with the old value, so finger 1 landing does not clear the flag finger 0 has
            // set.
            _pointerFinger = _pointerFinger || finger == 0;
            Press(finger, *screen);
        } else if (known != _fingers.end()) {
            const int finger = known->second;
            const glm::vec2 screen = _layout.ClampedScreenFromWindow(at);
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Move(finger, screen);
                continue;
            }
            if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                if (finger == 0) {
                    _engine.input().ReleaseMouse();
                }
                _engine.input().CancelTouch(finger);
            } else {
                Release(finger, screen);
            }
            if (finger == 0) {
                _pointerFinger = false;
            }
            _fingers.erase(known);
        }
    }
}

}  // namespace vornik::web
