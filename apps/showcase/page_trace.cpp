/*
 * Finds the pagers each time a scene loads, traces the page each one opens on and subscribes to
 * its changes. Watch first drops the previous subscriptions, and the destructor removes both hook
 * and subscriptions. The object must exist before the scene loads, since pagers are looked for
 * only then, and it must go before the engine and the trace it refers to.
 */
#include "apps/showcase/page_trace.h"

#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/text.h"

namespace vornik::showcase {

nlohmann::ordered_json PageDetails(const demos::HorizontalMultiView& pager, int index) {
    nlohmann::ordered_json details;
    details["index"] = index;
    const ui::RectTransform* strip = pager.content.Get();
    if (strip == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= strip->object().childCount()) {
        return details;  // a pager without its pages: the index is all there is to say
    }
    const engine::SceneObject& page = *strip->object().children()[index];
    details["name"] = page.name;
    for (const auto& child : page.children()) {
        // A child with a fitting name but no Text is passed over, and the search goes on to the
        // next one.
        if (child->name.ends_with("Title")) {
            if (const ui::Text* title = child->GetComponent<ui::Text>()) {
                details["title"] = title->text;
                break;
            }
        }
    }
    return details;
}

PageTrace::PageTrace(engine::Engine& engine, host::Trace& trace) : _engine(engine), _trace(trace) {
    _hook = _engine.AddHook(engine::Hook::SceneLoaded, "page trace",
                            [this](engine::Engine&) { Watch(); });
}

PageTrace::~PageTrace() {
    // The hook goes first, so no scene load can subscribe again after Unwatch.
    _engine.RemoveHook(_hook);
    Unwatch();
}

void PageTrace::Unwatch() {
    for (Watched& watched : _watched) {
        // A pager that is gone gives null here, and there is nothing left to unsubscribe from.
        if (demos::HorizontalMultiView* pager = watched.pager.Get()) {
            pager->OnChangeView().Unsubscribe(watched.subscription);
        }
    }
    _watched.clear();
}

void PageTrace::Watch() {
    Unwatch();  // the previous scene's pagers are gone or kept; either way, watch afresh
    for (demos::HorizontalMultiView* pager :
         _engine.FindObjectsOfType<demos::HorizontalMultiView>(true)) {
        _trace.Write("page", PageDetails(*pager, pager->currentView));
        // The event names the page about to be shown; currentView is still the old one.
        const engine::Ref<demos::HorizontalMultiView> ref(pager);
        const engine::Subscription subscription =
            pager->OnChangeView().Subscribe([this, ref](int index) {
                if (const demos::HorizontalMultiView* live = ref.Get()) {
                    _trace.Write("page", PageDetails(*live, index));
                }
            });
        _watched.push_back({ref, subscription});
    }
}

}  // namespace vornik::showcase
