// An idle headless frame of the real showcase scene on each of its pages: no pointer down or
// moving, as a phone lying on the table. Two engines hold the scene on the same page, one with
// its event system routing, the other with it switched off from the start; both are warmed
// (the page has opened and settled, the off one's caches rebuilt after the switch), then their
// steady frames are timed in alternation (ABBA). "ratio" is on over off, so the toolkit's share
// of an idle frame is what it shows above 1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "apps/showcase/sample_components.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace vornik::showcase {
namespace {

// The showcase scene turned to a page, in an engine of its own.
struct Page {
    Page(int page, bool routing) {
        RegisterShowcaseComponents(scene_data::Registry(engine));
        engine.SetBuildList({scene_data::SceneFile("scenes/showcase.json")});
        engine.LoadScene(0);
        host.Frames(1);
        pager = engine.FindObjectOfType<demos::HorizontalMultiView>();
        auto* events = engine.FindObjectOfType<ui::EventSystem>();
        if (pager == nullptr || events == nullptr || page >= pager->viewsCount) {
            return;
        }
        pager->ChangeView(page);
        events->SetEnabled(routing);
        host.Seconds(2);  // what the page animates as it opens has settled
        ok = true;
    }
    std::chrono::steady_clock::duration Frame() {
        const auto start = std::chrono::steady_clock::now();
        host.Frames(1);
        return std::chrono::steady_clock::now() - start;
    }

    engine::Engine engine;
    host::HeadlessHost host{engine};
    demos::HorizontalMultiView* pager = nullptr;
    bool ok = false;
};

void BM_HeadlessFrame(benchmark::State& state) {
    const int page = static_cast<int>(state.range(0));
    log::Logger quiet;
    log::ScopedLogger scope(quiet);
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    {
        Page routing(page, true);
        Page still(page, false);
        if (!routing.ok || !still.ok) {
            scene_data::SetAssetsFolder(std::nullopt);
            state.SkipWithError("the showcase scene has no such page");
            return;
        }
        std::chrono::steady_clock::duration on{}, off{};
        bool onFirst = true;
        for (auto _ : state) {
            if (onFirst) {
                on += routing.Frame();
                off += still.Frame();
            } else {
                off += still.Frame();
                on += routing.Frame();
            }
            onFirst = !onFirst;
        }
        const auto n = static_cast<double>(state.iterations());
        state.counters["on_us"] = std::chrono::duration<double, std::micro>(on).count() / n;
        state.counters["off_us"] = std::chrono::duration<double, std::micro>(off).count() / n;
        state.counters["ratio"] =
            static_cast<double>(on.count()) / static_cast<double>(off.count());
        if (const ui::RectTransform* strip = routing.pager->content.Get();
            strip != nullptr && static_cast<std::size_t>(page) < strip->object().childCount()) {
            state.SetLabel(strip->object().GetChild(static_cast<std::size_t>(page))->name);
        }
    }
    scene_data::SetAssetsFolder(std::nullopt);
}
// Pages past the scene's last are skipped; the range leaves room for pages to come.
BENCHMARK(BM_HeadlessFrame)->DenseRange(0, 7)->ArgName("page")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vornik::showcase

BENCHMARK_MAIN();
