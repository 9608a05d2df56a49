// One frame of the desktop preview: a made-up page as busy as the showcase's (buttons, labels,
// slider bars and progress rings), and each page of the real showcase scene in turn. Reports the
// engine's tick and the drawing (world hooks, canvases, the monitor, the swap) separately; a
// frame must stay under 16.7 ms.
//
// Each page is also measured with a finger down (held on the screen's centre, moving a pixel
// every frame), with the heap allocations per frame (the engine's steady frames make none, so
// they are the drawing's) and "ratio", the frame's time over the 16.7 ms a frame has at 60 Hz.
// The software renderer draws on every core; `--one_core` measures on one, as a phone's single
// big core would: LP_NUM_THREADS=0 and the process pinned to the core it started on.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <string>

#ifdef VORNIK_BENCH_SHOWCASE
#include "apps/showcase/sample_components.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/host/host_session.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#endif
#include "platform/engine/engine.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/java/simulated_device.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "playback/android/generic_android_haptic_abstraction.h"
#include "tests/fixtures/counting_new.h"

namespace {

using namespace vornik;
using Bridge = Vornik::HapticProviders::GenericAndroidDevice::GenericAndroidHapticAbstraction;

ui::RectTransform& Rect(engine::Engine& engine, engine::SceneObject& parent, glm::vec2 anchor,
                        glm::vec2 size) {
    auto& object = engine.CreateObject("Item", &parent);
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    return rect;
}

// A page of 12 rows: a rounded button with its label, a filled bar and a radial ring each.
void BuildPage(engine::Engine& engine) {
    auto& canvasObject = engine.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    canvasObject.AddComponent<ui::RectTransform>();
    engine.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    auto& background = Rect(engine, canvasObject, {0.5f, 0.5f}, {1080, 2340});
    background.object().AddComponent<ui::Image>().color = {0.95f, 0.95f, 0.97f, 1};
    for (int row = 0; row < 12; ++row) {
        const float y = 0.08f + row * 0.075f;
        auto& button = Rect(engine, canvasObject, {0.3f, y}, {560, 130});
        auto& image = button.object().AddComponent<ui::Image>();
        image.sprite = ui::Sprite::Builtin(ui::SpriteShape::Rounded);
        image.color = {0.25f, 0.35f, 0.85f, 1};
        button.object().AddComponent<ui::Button>();
        auto& label = Rect(engine, button.object(), {0.5f, 0.5f}, {540, 120});
        auto& text = label.object().AddComponent<ui::Text>();
        text.text = "Material " + std::to_string(row + 1) + " - tap to feel";
        text.fontSize = 44;
        auto& bar = Rect(engine, canvasObject, {0.72f, y}, {260, 40});
        auto& fill = bar.object().AddComponent<ui::Image>();
        fill.type = ui::ImageType::Filled;
        fill.SetFillAmount(0.1f + 0.07f * row);
        auto& ring = Rect(engine, canvasObject, {0.9f, y}, {110, 110});
        auto& radial = ring.object().AddComponent<ui::Image>();
        radial.sprite = ui::Sprite::Builtin(ui::SpriteShape::Circle);
        radial.type = ui::ImageType::Filled;
        radial.fillMethod = ui::FillMethod::Radial360;
        radial.SetFillAmount(0.08f * row);
    }
}

// The benchmark's frames, reported as the engine's and the drawing's milliseconds per frame.
// With `finger`, touch 0 is held on the screen's centre and moves by a pixel each frame.
void MeasureFrames(benchmark::State& state, engine::Engine& engine, desktop::DesktopHost& host,
                   bool finger = false) {
    const glm::vec2 centre =
        glm::vec2(engine.Service<ui::Screen>().width(), engine.Service<ui::Screen>().height()) *
        0.5f;
    if (finger) {
        engine.input().PressTouch(0, centre);
        host.Frame(1.0f / 60);
    }
    double engineMs = 0, drawMs = 0;
    std::size_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (finger) {
            engine.input().MoveTouch(0, centre + glm::vec2(static_cast<float>(++frame % 2), 0));
        }
        const std::size_t before = vornik::testing::heapAllocations;
        host.Frame(1.0f / 60);
        allocations += vornik::testing::heapAllocations - before;
        engineMs += host.LastFrame().engineMs;
        drawMs += host.LastFrame().drawMs;
    }
    if (finger) {
        engine.input().ReleaseTouch(0);
        host.Frame(1.0f / 60);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ratio"] = (engineMs + drawMs) / frames / (1000.0 / 60.0);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    state.counters["cores"] = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    state.counters["engine_ms"] = engineMs / frames;
    state.counters["draw_ms"] = drawMs / frames;
    state.counters["engine_share"] = engineMs / std::max(1e-9, engineMs + drawMs);
    state.counters["fps"] = 1000.0 / std::max(1e-9, (engineMs + drawMs) / frames);
}

// Frames with the camera on and off in alternation: "mesh_ms" is what drawing the 3D world adds
// to a frame, "ratio" the frame with the world over the frame without.
void MeasureWorldFrames(benchmark::State& state, desktop::DesktopHost& host,
                        render::Camera& camera) {
    double with = 0, without = 0, engineMs = 0;
    for (auto _ : state) {
        camera.SetEnabled(true);
        host.Frame(1.0f / 60);
        with += host.LastFrame().drawMs;
        engineMs += host.LastFrame().engineMs;
        camera.SetEnabled(false);
        host.Frame(1.0f / 60);
        without += host.LastFrame().drawMs;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineMs / frames;
    state.counters["draw_ms"] = with / frames;
    state.counters["mesh_ms"] = (with - without) / frames;
    state.counters["ratio"] = with / std::max(1e-9, without);
    camera.SetEnabled(true);
    host.Frame(1.0f / 60);
    state.counters["meshes"] = host.meshPainter().LastFrame().meshes;
    state.counters["triangles"] = host.meshPainter().LastFrame().triangles;
}

void BM_DesktopFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::Capture quiet;
    java::SimulatedDevice device;
    engine::Engine engine;
    const java::ScopedJavaRuntime installed(&device);
    Bridge::Disconnect();
    BuildPage(engine);
    desktop::DesktopOptions options;
    options.windowSize = {1100, 900};
    options.vsync = false;
    options.pace = false;
    std::unique_ptr<desktop::DesktopHost> host;
    try {
        host = std::make_unique<desktop::DesktopHost>(engine, device, options);
    } catch (const desktop::WindowError& error) {
        state.SkipWithError(error.what());
        return;
    }
    // Something playing, so the monitor draws a waveform and the tone is synthesised.
    std::vector<int64_t> timings(400, 5);
    std::vector<int32_t> amplitudes(400, 180);
    Bridge::Vibrate(timings, amplitudes, 0, false);
    host->Frame(1.0f / 60);

    MeasureFrames(state, engine, *host);
    host.reset();
    Bridge::Disconnect();
}
BENCHMARK(BM_DesktopFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A 3D world of the argument's number of primitives (all five kinds, in a grid receding from the
// camera, as a level's track does), drawn under llvmpipe or whatever OpenGL this machine has.
void BM_DesktopMeshes(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::Capture quiet;
    java::SimulatedDevice device;
    engine::Engine engine;
    const java::ScopedJavaRuntime installed(&device);
    auto& eye = engine.CreateObject("Camera");
    eye.transform().localPosition = {0, 6, -8};
    eye.transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    auto& camera = eye.AddComponent<render::Camera>();
    engine.CreateObject("Sun").AddComponent<render::Light>().transform().localRotation =
        glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& object = engine.CreateObject("Mesh");
        object.transform().localPosition = {static_cast<float>(i % 5) * 1.5f - 3, 0,
                                            static_cast<float>(i / 5) * 1.5f};
        auto& renderer = object.AddComponent<render::MeshRenderer>();
        renderer.mesh = static_cast<render::PrimitiveType>(i % 4);  // planes would cover the rest
        renderer.SetColor({0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.8f, 1});
    }
    desktop::DesktopOptions options;
    options.windowSize = {1100, 900};
    options.vsync = false;
    options.pace = false;
    options.audio = false;
    std::unique_ptr<desktop::DesktopHost> host;
    try {
        host = std::make_unique<desktop::DesktopHost>(engine, device, options);
    } catch (const desktop::WindowError& error) {
        state.SkipWithError(error.what());
        return;
    }
    host->Frame(1.0f / 60);
    MeasureWorldFrames(state, *host, camera);
    host.reset();
}
BENCHMARK(BM_DesktopMeshes)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

#ifdef VORNIK_BENCH_SHOWCASE
// A scene file of the app in the preview, as the showcase runs it.
struct SceneRun {
    log::Capture quiet;
    engine::Engine engine;
    host::HostSession session{engine};
    std::unique_ptr<desktop::DesktopHost> host;

    // False, with the benchmark skipped, when no window opens.
    bool Open(benchmark::State& state, const std::string& scene) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        showcase::RegisterShowcaseComponents(scene_data::Registry(engine));
        engine.SetBuildList({scene_data::SceneFile(scene)});
        engine.LoadScene(0);
        desktop::DesktopOptions options;
        options.windowSize = {1100, 900};
        options.vsync = false;
        options.pace = false;
        try {
            host = std::make_unique<desktop::DesktopHost>(engine, session.device(), options);
        } catch (const desktop::WindowError& error) {
            state.SkipWithError(error.what());
            return false;
        }
        host->Frame(1.0f / 60);  // the scene loads
        return true;
    }
    ~SceneRun() {
        host.reset();
        scene_data::SetAssetsFolder(std::nullopt);
    }
};

// The showcase scene on the page given by the argument (0 is the first), after two seconds of
// frames so that what a page animates as it opens has settled into what a person looks at.
void BM_ShowcasePage(benchmark::State& state) {
    const int page = static_cast<int>(state.range(0));
    SceneRun run;
    if (!run.Open(state, "scenes/showcase.json")) {
        return;
    }
    auto* pager = run.engine.FindObjectOfType<demos::HorizontalMultiView>();
    if (pager == nullptr || page >= pager->viewsCount) {
        state.SkipWithError("the showcase scene has no such page");
        return;
    }
    pager->ChangeView(page);
    for (int frame = 0; frame < 120; ++frame) {
        run.host->Frame(1.0f / 60);
    }
    if (const ui::RectTransform* strip = pager->content.Get();
        strip != nullptr && static_cast<size_t>(page) < strip->object().childCount()) {
        state.SetLabel(strip->object().children()[page]->name);
    }
    MeasureFrames(state, run.engine, *run.host, state.range(1) != 0);
}
// Pages past the scene's last are skipped; the range leaves room for pages to come.
BENCHMARK(BM_ShowcasePage)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}})
    ->ArgNames({"page", "finger"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The runner's main level as it waits for the first press: the whole track laid, seen from the
// start camera, the display over it.
void BM_RunnerLevel(benchmark::State& state) {
    SceneRun run;
    if (!run.Open(state, "scenes/level.json")) {
        return;
    }
    for (int frame = 0; frame < 30; ++frame) {
        run.host->Frame(1.0f / 60);
    }
    render::Camera* camera = render::Camera::Main(run.engine);
    if (camera == nullptr) {
        state.SkipWithError("the level has no camera");
        return;
    }
    MeasureWorldFrames(state, *run.host, *camera);
}
BENCHMARK(BM_RunnerLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif

}  // namespace

int main(int argc, char** argv) {
    // Before anything starts the renderer, which reads the setting once.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--one_core") == 0) {
            setenv("LP_NUM_THREADS", "0", 1);
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            sched_setaffinity(0, sizeof(one), &one);
            for (int j = i; j + 1 < argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
