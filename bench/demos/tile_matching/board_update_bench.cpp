// The board's frame on boards from 8 × 8 to 64 × 64: at rest (every tile visited, nothing moves)
// and through the cascades that follow clearing a row and a column. Reported per tile per frame
// ("per_tile_frame", seconds), so how the cost grows with the board shows beside the total.
//
// BM_BoardPage sets the board alone (under the same canvas scaled to the screen, without an
// event system or a finger: the page's board and nothing more) against the board as the
// showcase page has it, with the event system routing a finger held on the board. Both are
// ticked in alternation (ABBA) in one run; "ratio" is page over alone, what the pointer routing
// adds. (A board without any canvas took longer than the page's, so it was no baseline.)

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using namespace vornik;
using tile_matching::TileMatchingHandler;

constexpr float kFrame = 1.0f / 60.0f;

enum class Toolkit { CanvasOnly, ScaledCanvas, AsOnThePage };

struct Page {
    explicit Page(int size, Toolkit toolkit = Toolkit::CanvasOnly) {
        engine::SceneObject* canvasObject = nullptr;
        canvasObject = &engine.CreateObject("Canvas");
        auto& canvas = canvasObject->AddComponent<ui::Canvas>();
        canvasObject->AddComponent<ui::RectTransform>();
        if (toolkit != Toolkit::CanvasOnly) {
            canvas.scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
        }
        if (toolkit == Toolkit::AsOnThePage) {
            engine.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
        }
        engine::SceneObject& mapObject = engine.CreateObject("Map", canvasObject);
        auto& map = mapObject.AddComponent<ui::RectTransform>();
        map.SetSizeDelta({1000.0f, 1000.0f});

        engine::SceneObject& prefabObject = engine.CreateObject("Piece");
        prefabObject.SetActive(false);
        prefabObject.AddComponent<ui::RectTransform>();
        prefabObject.AddComponent<ui::Image>();
        auto& prefab = prefabObject.AddComponent<tile_matching::Piece>();

        board = &engine.CreateObject("Board").AddComponent<TileMatchingHandler>();
        board->piecePrefab = &prefab;
        board->mapModel = &map;
        board->tilesArraySize = {size, size};
        board->margin = 0.0f;
        board->moveSpeed = board->switchSpeed = 1000.0f;
        for (int i = 0; i < 6; ++i) {
            const float shade = 0.15f * static_cast<float>(i + 1);
            board->piecesTypes.push_back({{shade, 1.0f - shade, 0.5f, 1.0f}, {}});
        }
        Settle();
    }
    int Settle() {
        int frames = 0;
        do {
            engine.Tick(kFrame);
            ++frames;
        } while (board->PiecesMoving() && frames < 100000);
        return frames;
    }

    log::Capture capture;
    engine::Engine engine;
    TileMatchingHandler* board = nullptr;
};

void Counters(benchmark::State& state, int size, double frames) {
    const double tiles = static_cast<double>(size) * size;
    state.counters["tiles"] = tiles;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["per_tile_frame"] = benchmark::Counter(
        frames * tiles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BoardAtRest(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Page page(size);
    for (auto _ : state) {
        page.engine.Tick(kFrame);
    }
    Counters(state, size, static_cast<double>(state.iterations()));
}

void BM_BoardCascade(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Page page(size);
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.board->DirectionalBomb({size / 2, size / 2}, true);
        page.board->DirectionalBomb({size / 2, size / 2}, false);
        state.ResumeTiming();
        frames += page.Settle();
    }
    Counters(state, size, frames);
}

void BM_BoardPage(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Page alone(size, Toolkit::ScaledCanvas);
    Page page(size, Toolkit::AsOnThePage);
    // A finger resting on the board's centre (the screen's), held all along.
    page.engine.input().PressTouch(0, {540.0f, 960.0f});
    page.engine.Tick(kFrame);
    using Clock = std::chrono::steady_clock;
    Clock::duration alonePart{}, pagePart{};
    const auto tick = [](Page& which, Clock::duration& part) {
        const auto start = Clock::now();
        which.engine.Tick(kFrame);
        part += Clock::now() - start;
    };
    bool aloneFirst = true;
    for (auto _ : state) {
        if (aloneFirst) {
            tick(alone, alonePart);
            tick(page, pagePart);
        } else {
            tick(page, pagePart);
            tick(alone, alonePart);
        }
        aloneFirst = !aloneFirst;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["tiles"] = static_cast<double>(size) * size;
    state.counters["alone_us"] = std::chrono::duration<double, std::micro>(alonePart).count() / n;
    state.counters["page_us"] = std::chrono::duration<double, std::micro>(pagePart).count() / n;
    state.counters["ratio"] =
        static_cast<double>(pagePart.count()) / static_cast<double>(alonePart.count());
}

BENCHMARK(BM_BoardAtRest)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardCascade)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardPage)->RangeMultiplier(2)->Range(8, 64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
