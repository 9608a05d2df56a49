// Every page of the real showcase scene runs its steady frames without a heap allocation: at
// rest, while a vibration plays, and while a finger holds or drags each slider and texture area
// on it. Frames that write to the trace (a call reaching the phone, a log line) are left out:
// those allocate by design. The pages are the pager's, so a page added to the scene is covered
// too. Its own program, because it replaces the global operator new to count.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "demos/interaction/texture_area.h"
#include "demos/interaction/vibration_button.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "tests/apps/showcase/showcase_fixture.h"
#include "tests/fixtures/counting_new.h"

namespace vornik::showcase {
namespace {

// Frames counted, and the heap allocations they made.
struct Tally {
    int frames = 0;
    std::size_t allocations = 0;
};

class ShowcaseSteadyFrame : public testing::ShowcaseFixture {
  protected:
    // The board has fallen into place and the first page's openings have played.
    ShowcaseSteadyFrame() { host.Seconds(2); }

    // One frame, counted unless it wrote to the trace.
    void Frame(Tally& tally) {
        const std::size_t lines = TraceSize();
        const std::size_t before = vornik::testing::heapAllocations;
        host.Frames(1);
        const std::size_t made = vornik::testing::heapAllocations - before;
        if (TraceSize() == lines) {
            ++tally.frames;
            tally.allocations += made;
        }
    }

    Tally Frames(int count) {
        Tally tally;
        for (int i = 0; i < count; ++i) {
            Frame(tally);
        }
        return tally;
    }

    static glm::vec2 CentreOf(const engine::Component& component) {
        const auto* rect = component.GetComponent<ui::RectTransform>();
        return rect != nullptr ? rect->WorldRect().center() : glm::vec2(0);
    }

    // A finger down on the control's centre: held still, then dragged slowly to the right and
    // back, then lifted. Returns the frames while held and dragged.
    Tally HoldAndDrag(glm::vec2 centre) {
        host.Press(centre);
        host.Frames(2);  // the press, and what it starts
        Tally tally = Frames(20);
        for (int step = 1; step <= 40; ++step) {
            const float offset = static_cast<float>(step <= 20 ? step : 40 - step) * 3.0f;
            host.Move(centre + glm::vec2(offset, 0));
            Frame(tally);
        }
        host.Release();
        host.Frames(2);
        return tally;
    }

    // Fails unless the frames were counted and none allocated.
    static void ExpectSteady(const Tally& tally, const std::string& what) {
        EXPECT_GT(tally.frames, 0) << what << ": every frame wrote to the trace";
        EXPECT_EQ(tally.allocations, 0u)
            << what << ": " << tally.allocations << " allocations in " << tally.frames << " frames";
    }
};

TEST_F(ShowcaseSteadyFrame, EveryPageAllocatesNothingAtRestWhilePlayingAndUnderAFinger) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "heap allocations are not counted under the address sanitizer";
    }
    auto* pager = Find<demos::HorizontalMultiView>("Pager");
    ASSERT_NE(pager, nullptr);
    ASSERT_NE(pager->content.Get(), nullptr);
    engine::SceneObject& strip = pager->content->object();
    ASSERT_EQ(strip.childCount(), static_cast<std::size_t>(pager->viewsCount));

    for (int page = 0; page < pager->viewsCount; ++page) {
        engine::SceneObject& view = *strip.GetChild(static_cast<std::size_t>(page));
        SCOPED_TRACE(view.name);
        pager->ChangeView(page);
        host.Seconds(2);
        ExpectSteady(Frames(60), "at rest");

        for (auto* button : view.GetComponentsInChildren<demos::VibrationButton>()) {
            host.Press(CentreOf(*button));
            host.Frames(1);
            host.Release();
            host.Frames(2);  // the vibration starts
            ExpectSteady(Frames(20), button->object().name + " playing");
            host.Seconds(3);  // it ends
        }
        for (auto* slider : view.GetComponentsInChildren<ui::Slider>()) {
            ExpectSteady(HoldAndDrag(CentreOf(*slider)), slider->object().name + " held");
        }
        for (auto* area : view.GetComponentsInChildren<demos::TextureArea>()) {
            ExpectSteady(HoldAndDrag(CentreOf(*area)), area->object().name + " held");
        }
    }
}

}  // namespace
}  // namespace vornik::showcase
