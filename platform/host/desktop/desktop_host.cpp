#include "platform/host/desktop/desktop_host.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/host/gl/gl.h"
#include "platform/java/runtime.h"
#include "platform/java/simulated_device.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/screen.h"

namespace vornik::desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kLongestFrame = 0.1f;  // a stall (a dragged window, a debugger) is not a jump
constexpr const char* kContext = "desktop host";

const Color kBackground{0.09f, 0.10f, 0.12f, 1};
const Color kBody{0.16f, 0.17f, 0.19f, 1};
const Color kScreenOff{0, 0, 0, 1};
const Color kSafeArea{1, 1, 1, 0.08f};

std::filesystem::path AssetsRoot(const DesktopOptions& options) {
    // The folder the scene's own files came from, found the same way (VORNIK_ASSETS_DIR, ...).
    return options.assetsRoot.empty() ? scene_data::AssetsFolder() : options.assetsRoot;
}

}  // namespace

DesktopHost::DesktopHost(engine::Engine& engine, java::SimulatedDevice& device,
                         DesktopOptions options)
    : _engine(engine), _device(device), _options(std::move(options)) {
    // Touches arrive as touches; SDL's imitation mouse would press everything twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    WindowOptions window;
    window.title = "Vornik showcase - " + _options.phone.screen.name;
    window.hidden = _options.hidden;
    window.vsync = _options.vsync;
    window.allowOffscreen = _options.allowOffscreen;
    const glm::vec2 screenSize(_options.phone.screen.size);
    window.size =
        _options.windowSize.x > 0 && _options.windowSize.y > 0
            ? _options.windowSize
            : PreferredWindowSize(screenSize, Window::UsableDisplaySize(), _options.panelWidth);
    _window = std::make_unique<Window>(window);
    _renderer = std::make_unique<Renderer2D>();

    const std::filesystem::path assets = AssetsRoot(_options);
    std::string searched;
    if (const auto file = Font::Find(assets, &searched)) {
        try {
            _font = std::make_unique<Font>(*file);
        } catch (const FontError& error) {
            log::Warning(std::string(error.what()) + "; labels are not drawn", kContext);
        }
    } else {
        log::Warning("no font found (looked for " + searched +
                         "); labels are not drawn. Install fonts-dejavu-core.",
                     kContext);
    }
    _sprites = std::make_unique<SpriteCache>(assets);
    _painter = std::make_unique<CanvasPainter>(*_renderer, _font.get(), *_sprites);
    _meshPainter = std::make_unique<MeshPainter>();
    AddWorldDrawHook(_meshPainter.get());
    _world2D = std::make_unique<World2DView>();
    AddWorldDrawHook(_world2D.get());

    _monitor = std::make_unique<VibrationMonitor>(_device);
    _monitor->motor = _options.phone.motor;
    _monitor->pulses = _options.pulses;
    _monitor->onProfileChange = [this](const java::DeviceProfile& profile) {
        SetDeviceProfile(profile);
        if (_options.onPhoneChange) {
            _options.onPhoneChange(profile, _monitor->pulses);
        }
    };
    _monitor->onPulsesChange = [this](bool pulses) {
        if (_options.onPhoneChange) {
            _options.onPhoneChange(_device.Profile(), pulses);
        }
    };
    _logSink = std::make_unique<log::CallbackSink>(
        [this](const log::Entry& entry) { _monitor->AddLog(entry); });
    _engine.logger().AddSink(_logSink.get());

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's layout is the host's, not a file in the working folder
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0;
    if (_font) {
        io.Fonts->AddFontFromFileTTF(_font->File().c_str(), 15.0f);
    }
    ImGui_ImplSDL2_InitForOpenGL(_window->Handle(), _window->GlContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    _imgui = true;

    if (!_engine.Service<ui::Screen>().SetProfile(_options.phone.screen)) {
        log::Warning("the phone's screen was refused; the engine keeps its own", kContext);
    }
    // The vibrator runs on game time, as under the headless host, so a trace reads the same.
    _device.SetClock([&engine = _engine] { return static_cast<double>(engine.time().time()); });
    SetDeviceProfile(_options.phone.device);
    if (_options.audio) {
        _audio.Open();
    }
    Relayout();
}

DesktopHost::~DesktopHost() {
    // The logger holds a plain pointer to the sink, and the sink's callback uses the monitor. Both
    // are members about to be destroyed, so the logger must let go first.
    _engine.logger().RemoveSink(_logSink.get());
    if (_imgui) {
        // The back ends go before the context they live in, and all of it goes while the window
        // still exists, since members are destroyed after this body.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

double DesktopHost::Now() const {
    return static_cast<double>(_engine.time().time());
}

WindowRect DesktopHost::PanelRect() const {
    const glm::ivec2 size = _window->Size();
    // The panel never takes more than half the window: a 420 panel keeps its width in a 1280
    // window but shrinks to 350 in a 700 one.
    const float width = static_cast<float>(std::min(_options.panelWidth, size.x / 2));
    return {static_cast<float>(size.x) - width, 0, width, static_cast<float>(size.y)};
}

void DesktopHost::Relayout() {
    const glm::ivec2 size = _window->Size();
    const WindowRect panel = PanelRect();
    // The phone gets the area left of the panel; panel.x is the width of that area.
    _layout = PhoneLayout(glm::vec2(_options.phone.screen.size),
                          {0, 0, panel.x, static_cast<float>(size.y)});
}

void DesktopHost::SetDeviceProfile(const java::DeviceProfile& profile) {
    const bool apiChanged = profile.apiLevel != _device.Profile().apiLevel;
    _device.SetProfile(profile);
    // The title names the phone the vibrator now is, not the one the window opened as.
    const java::DeviceProfile& opened = _options.phone.device;
    const bool asOpened = opened.apiLevel == profile.apiLevel &&
                          opened.amplitudeControl == profile.amplitudeControl &&
                          opened.vibratorPresent == profile.vibratorPresent;
    _window->SetTitle("Vornik showcase - " +
                      (asOpened ? _options.phone.screen.name : PhoneName(profile)));
    // The bridge keeps the API level it read when it connected; a phone of another level means
    // connecting again, as an app would on that phone.
    if (apiChanged) {
        java::AnnounceJavaRuntimeChange();
    }
}

void DesktopHost::AddWorldDrawHook(WorldDrawHook* hook) {
    // Null and repeated hooks are ignored, as a hook listed twice would draw twice. The list does
    // not own its hooks, so a caller removes one before destroying it. Neither adding nor removing
    // may happen from inside a hook's drawing, because Draw is then iterating over the list.
    if (hook && std::find(_hooks.begin(), _hooks.end(), hook) == _hooks.end()) {
        _hooks.push_back(hook);
    }
}

void DesktopHost::RemoveWorldDrawHook(WorldDrawHook* hook) {
    _hooks.erase(std::remove(_hooks.begin(), _hooks.end(), hook), _hooks.end());
}

void DesktopHost::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_MOUSEWHEEL) {
        // SDL's horizontal wheel is positive to the right; this backend hands it to the panel as
        // is, where positive scrolls left. Turned around, the panel scrolls the way the wheel
        // turns.
        SDL_Event turned = event;
        turned.wheel.x = -event.wheel.x;
        ImGui_ImplSDL2_ProcessEvent(&turned);
    } else {
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
    engine::Input& input = _engine.input();
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Relayout();
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                _quit = true;
            }
            break;
        case SDL_DROPFILE: {
            const std::filesystem::path file =
                event.drop.file != nullptr ? event.drop.file : std::string();
            SDL_free(event.drop.file);
            if (_options.onFileDropped) {
                _options.onFileDropped(file);
            } else {
                log::Info("a dropped file is not opened here: " + file.string(), kContext);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (!event.key.repeat && _options.onBack &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                _options.onBack();
            }
            break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const glm::vec2 at(static_cast<float>(event.motion.x),
                               static_cast<float>(event.motion.y));
            const glm::vec2 screen = _layout.ClampedScreenFromWindow(at);
            input.SetMousePosition(screen);
            if (_mouseHeld) {
                input.MoveTouch(0, screen);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            const glm::vec2 at(static_cast<float>(event.button.x),
                               static_cast<float>(event.button.y));
            // Presses off the screen belong to the panel.
            if (const auto screen = _layout.ScreenFromWindow(at)) {
                _mouseHeld = true;
                input.SetMousePosition(*screen);
                input.PressMouse();
                input.PressTouch(0, *screen);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseHeld) {
                break;
            }
            {
                _mouseHeld = false;
                // The release happens where the button event says, whatever motion came before it:
                // a window mapped under the pointer sends motion of its own.
                const glm::vec2 screen = _layout.ClampedScreenFromWindow(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                input.SetMousePosition(screen);
                input.MoveTouch(0, screen);
                input.ReleaseMouse();
                input.ReleaseTouch(0);
                break;
            }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const glm::ivec2 size = _window->Size();
            const glm::vec2 at(event.tfinger.x * static_cast<float>(size.x),
                               event.tfinger.y * static_cast<float>(size.y));
            const int64_t id = static_cast<int64_t>(event.tfinger.fingerId);
            const auto known = _fingers.find(id);
            if (event.type == SDL_FINGERDOWN) {
                if (const auto screen = _layout.ScreenFromWindow(at)) {
                    const int finger = known != _fingers.end() ? known->second : _nextFinger++;
                    _fingers[id] = finger;
                    input.PressTouch(finger, *screen);
                }
            } else if (known != _fingers.end()) {
                if (event.type == SDL_FINGERMOTION) {
                    input.MoveTouch(known->second, _layout.ClampedScreenFromWindow(at));
                } else {
                    input.MoveTouch(known->second, _layout.ClampedScreenFromWindow(at));
                    input.ReleaseTouch(known->second);
                    _fingers.erase(known);
                }
            }
            break;
        }
        default:
            break;
    }
}

bool DesktopHost::Frame() {
    const Clock::time_point start = Clock::now();
    // The first frame has no predecessor to measure from, so it assumes one refresh period, 1/60 s
    // at 60 Hz.
    float dt = 1.0f / _window->RefreshRate();
    if (!_firstFrame) {
        dt = std::chrono::duration<float>(start - _lastFrameStart).count();
    }
    // A pause of 2 s in a debugger advances the game by 0.1 s only.
    return Frame(std::clamp(dt, 0.0f, kLongestFrame));
}

// Takes the step from the caller, so game time can be driven independently of real time. The
// kLongestFrame limit is not applied here; only negative and non-finite steps are replaced, by
// zero.
bool DesktopHost::Frame(float dt) {
    const Clock::time_point start = Clock::now();
    _lastFrameStart = start;
    _firstFrame = false;
    if (!std::isfinite(dt) || dt < 0) {
        dt = 0;
    }
    SDL_Event event;
    // The queue is emptied before the tick, so input that has arrived by now acts in this frame.
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
    const Clock::time_point tickStart = Clock::now();
    _engine.Tick(dt);
    const Clock::time_point tickEnd = Clock::now();

    FrameTimes times;
    times.dt = dt;
    times.engineMs = std::chrono::duration<float, std::milli>(tickEnd - tickStart).count();
    // This frame's drawing is not finished when the panel shows its figures, so the panel gets the
    // previous frame's time.
    times.drawMs = _last.drawMs;
    if (dt > 0) {
        // A running average, seeded by the first frame: at 60, one frame of 0.05 s (20 per second)
        // gives 54 + 2 = 56. Zero steps are left out, as they have no rate.
        _fps = _fps <= 0 ? 1 / dt : _fps * 0.9f + 0.1f / dt;
    }
    // Done after the tick, so the tone follows the vibration as the game has just left it. The
    // switch is passed on each frame because the panel changes only the monitor's flag.
    _audio.SetEnabled(_monitor->audioEnabled);
    _audio.Pump(Now(), [this](double time) {
        return _monitor->hearFelt ? _monitor->FeltAmplitudeAt(time) : _device.AmplitudeAt(time);
    });
    Draw(times);
    // Read before the swap, after which the back buffer's contents are undefined.
    if (_captureRequested) {
        _capture = _window->ReadPixels();
        _captureRequested = false;
    }
    _window->Swap();
    // Counted from the end of the tick, so it includes the audio, a capture if one was taken and
    // the wait inside the swap.
    times.drawMs = std::chrono::duration<float, std::milli>(Clock::now() - tickEnd).count();
    _last = times;

    // Without vsync (virtual displays, some drivers) keep to the display's rate rather than spin.
    const auto budget = std::chrono::duration<double>(1.0 / _window->RefreshRate());
    const auto spent = Clock::now() - start;
    // With vsync on, finishing in under half the budget is taken to mean that the swap did not
    // wait. At 60 Hz the budget is about 16.7 ms: a 5 ms frame sleeps 11.7 ms in either mode,
    // while a 10 ms frame sleeps only with vsync off.
    if (_options.pace && (!_options.vsync || spent < budget * 0.5) && spent < budget) {
        std::this_thread::sleep_for(budget - spent);
    }
    return !_quit;
}

void DesktopHost::Run() {
    while (Frame()) {
    }
}

std::optional<Image> DesktopHost::TakeCapture() {
    // Leaves the stored capture empty, so a picture is handed out once and later calls give
    // nothing until another is taken.
    return std::exchange(_capture, std::nullopt);
}

// Under a software renderer a frame's cost is the pixels it shades, so the phone is drawn
// shading only what shows: its bezel as four strips around the screen (the body's rounded fill
// cut to each), the screen as a plain clear; the screen's rounded corners are painted over what
// the page drew there at the end of the frame, in four corner squares.
void DesktopHost::DrawPhone() {
    const WindowRect body = _layout.BodyRect();
    const WindowRect screen = _layout.ScreenRect();
    const float scale = _layout.Scale();
    const float radius = _options.phone.cornerRadius * scale;
    const float right = screen.x + screen.width, bottom = screen.y + screen.height;
    const WindowRect strips[] = {{body.x, body.y, body.width, screen.y - body.y},
                                 {body.x, bottom, body.width, body.y + body.height - bottom},
                                 {body.x, screen.y, screen.x - body.x, screen.height},
                                 {right, screen.y, body.x + body.width - right, screen.height}};
    for (const WindowRect& strip : strips) {
        if (strip.width > 0 && strip.height > 0) {
            _renderer->SetClip(strip);
            _renderer->FillRoundedRect(body, radius + PhoneLayout::kBezel, kBody);
        }
    }
    _renderer->SetClip(std::nullopt);
    _renderer->ClearRect(screen, kScreenOff);
}

void DesktopHost::Draw(const FrameTimes& times) {
    const glm::ivec2 windowSize = _window->Size();
    _renderer->Begin(windowSize, _window->DrawableSize());
    _renderer->Clear(kBackground);
    DrawPhone();

    const WindowRect screen = _layout.ScreenRect();
    _renderer->SetClip(screen);
    _painter->Paint(_engine, _layout, CanvasPainter::Layer::Backdrop);
    WorldDrawContext context{_engine, _layout, *_renderer, windowSize, _window->DrawableSize()};
    for (WorldDrawHook* hook : _hooks) {
        hook->DrawMeshes(context);
    }
    for (WorldDrawHook* hook : _hooks) {
        hook->DrawShapes(context);
    }
    _painter->Paint(_engine, _layout, CanvasPainter::Layer::Front);

    // The notch covers whatever the page drew there, as on the phone; the unsafe bands are
    // shaded faintly so a designer sees what a page must keep clear of.
    const ui::Rect safe = _options.phone.screen.safeArea;
    const glm::vec2 size(_options.phone.screen.size);
    const glm::vec2 safeTop = _layout.WindowFromScreen({0, safe.yMax()});
    const glm::vec2 safeBottom = _layout.WindowFromScreen({0, safe.yMin()});
    if (safe.yMax() < size.y) {
        _renderer->FillRect({screen.x, screen.y, screen.width, safeTop.y - screen.y}, kSafeArea);
    }
    if (safe.yMin() > 0) {
        _renderer->FillRect(
            {screen.x, safeBottom.y, screen.width, screen.y + screen.height - safeBottom.y},
            kSafeArea);
    }
    const ui::Rect notch = _options.phone.notch;
    if (notch.width > 0 && notch.height > 0) {
        const glm::vec2 topLeft = _layout.WindowFromScreen({notch.xMin(), notch.yMax()});
        const float scale = _layout.Scale();
        _renderer->FillRoundedRect(
            {topLeft.x, topLeft.y, notch.width * scale, notch.height * scale},
            notch.height * scale / 2, kScreenOff);
    }
    _renderer->SetClip(std::nullopt);
    // The screen's rounded corners hide what the page drew there: only the corner squares hold
    // any of it.
    const float corner = std::min(
        {_options.phone.cornerRadius * _layout.Scale() + 1, screen.width / 2, screen.height / 2});
    for (const glm::vec2 at :
         {glm::vec2(screen.x, screen.y), glm::vec2(screen.x + screen.width - corner, screen.y),
          glm::vec2(screen.x, screen.y + screen.height - corner),
          glm::vec2(screen.x + screen.width - corner, screen.y + screen.height - corner)}) {
        _renderer->FillOutsideRoundedRect({at.x, at.y, corner, corner}, screen,
                                          _options.phone.cornerRadius * _layout.Scale(), kBody);
    }
    // The panel's background as a clear, and the monitor's window drawn without its own: the
    // window's fill is the largest thing a frame shades.
    const ImVec4 panel = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    _renderer->ClearRect(PanelRect(), {panel.x, panel.y, panel.z, 1});
    _renderer->End();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    MonitorFrame frame;
    frame.now = Now();
    frame.fps = _fps;
    frame.engineMs = times.engineMs;
    frame.drawMs = times.drawMs;
    frame.audioAvailable = _audio.IsOpen();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    _monitor->Draw(PanelRect(), frame);
    ImGui::PopStyleColor();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vornik::desktop
