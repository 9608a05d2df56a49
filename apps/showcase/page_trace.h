#pragma once

// Which page of the showcase's pager is on screen, as trace lines: one when a scene with a pager
// loads (the page it opens on) and one each time the pager turns, so a tour's report can say on
// which page each vibration was felt.
//
//     {"t":...,"frame":...,"event":"page","index":1,"name":"SlidersPage","title":"Sliders"}
//
// index counts from 0; name is the page object's (the index-th child of the pager's strip);
// title is the text of the page's "...Title" child, when it has one.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/host/trace.h"

namespace vornik::demos {
class HorizontalMultiView;
}

namespace vornik::showcase {

class PageTrace {
  public:
    PageTrace(engine::Engine& engine, host::Trace& trace);
    ~PageTrace();
    PageTrace(const PageTrace&) = delete;
    PageTrace& operator=(const PageTrace&) = delete;

  private:
    struct Watched {
        engine::Ref<demos::HorizontalMultiView> pager;
        engine::Subscription subscription;
    };
    void Watch();
    void Unwatch();

    engine::Engine& _engine;
    host::Trace& _trace;
    engine::HookId _hook;
    std::vector<Watched> _watched;
};

// The page line's details for a pager showing the given page.
nlohmann::ordered_json PageDetails(const demos::HorizontalMultiView& pager, int index);

}  // namespace vornik::showcase
