#include <gtest/gtest.h>

#include <vector>

#include "demos/shell/horizontal_multi_view.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::demos {
namespace {

// A pager 400 × 800 in the middle of the screen, its strip inside.
class HorizontalMultiViewTest : public testing::UiFixture {
  protected:
    HorizontalMultiViewTest() {
        pagerRect = &AddRect("Pager", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800});
        strip = &AddRect("Content", {0.3f, 0.2f}, {0.6f, 0.7f}, {50, 50}, {13, 17},
                         &pagerRect->object());
    }
    HorizontalMultiView& MakePager(int views, int current, bool withContent = true) {
        auto& object = pagerRect->object();
        object.SetActive(false);  // fields first, then creation, as a scene load does
        auto& view = object.AddComponent<HorizontalMultiView>();
        view.viewsCount = views;
        view.currentView = current;
        if (withContent) {
            view.content = strip;
        }
        view.OnChangeView().Subscribe([this, &view](int index) {
            changes.push_back(index);
            seenCurrent.push_back(view.currentView);
        });
        object.SetActive(true);
        return view;
    }

    ui::RectTransform* pagerRect = nullptr;
    ui::RectTransform* strip = nullptr;
    std::vector<int> changes;
    std::vector<int> seenCurrent;  // currentView as the listener saw it
};

TEST_F(HorizontalMultiViewTest, NextAndPreviousWrap) {
    auto& view = MakePager(3, 2);
    Step();
    EXPECT_TRUE(changes.empty());  // the first frame's ChangeView names the current page
    view.NextView();
    EXPECT_EQ(view.currentView, 0);
    view.PreviousView();
    EXPECT_EQ(view.currentView, 2);
    view.PreviousView();
    EXPECT_EQ(changes, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(seenCurrent, (std::vector<int>{2, 0, 2}));  // listeners read the old page
}

TEST_F(HorizontalMultiViewTest, ChangeViewClampsAndIgnoresTheCurrentPage) {
    auto& view = MakePager(3, 0);
    view.ChangeView(7);
    EXPECT_EQ(view.currentView, 2);
    view.ChangeView(-1);
    EXPECT_EQ(view.currentView, 0);
    view.ChangeView(0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));

    auto& single = MakePager(1, 0);
    changes.clear();
    single.NextView();
    single.PreviousView();
    EXPECT_TRUE(changes.empty());
}

TEST_F(HorizontalMultiViewTest, StripFollowsThePageAndThePagerSize) {
    MakePager(3, 2);
    Step();
    EXPECT_EQ(strip->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(strip->anchorMax(), glm::vec2(0, 1));
    EXPECT_FLOAT_EQ(strip->rect().width, 1200);
    EXPECT_FLOAT_EQ(strip->anchoredPosition().x, 600 - 800);
    EXPECT_FLOAT_EQ(strip->anchoredPosition().y, 17);  // vertical position kept
    EXPECT_FLOAT_EQ(strip->WorldRect().xMin() + 800, pagerRect->WorldRect().xMin());

    // A rotation widens the pager: the next frame follows.
    pagerRect->SetSizeDelta({600, 800});
    Step();
    EXPECT_FLOAT_EQ(strip->rect().width, 1800);
    EXPECT_FLOAT_EQ(strip->anchoredPosition().x, 900 - 1200);
}

TEST_F(HorizontalMultiViewTest, WithoutContentPagesAreStillCountedAndAnnounced) {
    auto& view = MakePager(3, 0, false);
    Step();
    view.NextView();
    Step();
    EXPECT_EQ(view.currentView, 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(HorizontalMultiViewTest, SceneValuesOutOfRange) {
    // A current page beyond the last is clamped on the first frame, and announced.
    auto& view = MakePager(3, 5);
    Step();
    EXPECT_EQ(view.currentView, 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    view.currentView = 9;
    view.OnValidate();
    EXPECT_EQ(view.currentView, 2);

    // No pages at all counts as one page rather than failing.
    auto& empty = MakePager(0, 0);
    changes.clear();
    empty.NextView();
    empty.ChangeView(3);
    empty.OnValidate();
    Step();
    EXPECT_EQ(empty.currentView, 0);
    EXPECT_TRUE(changes.empty());
}

// The strip is always a whole number of pager widths (at least one, whatever the scene says)
// and slid so page currentView sits in the pager: anchored x = width / 2 − 400 × currentView.
TEST_F(HorizontalMultiViewTest, StripWidthAndPositionPerPageCount) {
    struct Case {
        int views, current;
        float width, x;
    };
    const Case cases[] = {
        {1, 0, 400, 200},          // one page: the strip is the pager
        {3, 0, 1200, 600},         // the first page: both left edges together
        {3, 1, 1200, 200},         // a middle page
        {3, 2, 1200, -200},        // the last page
        {100, 99, 40000, -19600},  // the most pages a scene may have
        {0, 0, 400, 200},          // no pages counts as one page
        {-2, 0, 400, 200},         // and so does a negative count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.views << " pages, page " << c.current);
        auto& pager = AddRect("Pager", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800});
        auto& content =
            AddRect("Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {0, 0}, &pager.object());
        pager.object().SetActive(false);
        auto& view = pager.object().AddComponent<HorizontalMultiView>();
        view.viewsCount = c.views;
        view.currentView = c.current;
        view.content = content;
        pager.object().SetActive(true);
        Step();
        EXPECT_EQ(view.currentView, c.current);
        EXPECT_FLOAT_EQ(content.rect().width, c.width);
        EXPECT_FLOAT_EQ(content.rect().height, 800);
        EXPECT_FLOAT_EQ(content.anchoredPosition().x, c.x);
        // Page currentView (each pager-wide, from the strip's left) fills the pager.
        EXPECT_FLOAT_EQ(content.WorldRect().xMin() + 400.0f * static_cast<float>(c.current),
                        pager.WorldRect().xMin());
        engine.Destroy(&pager.object());
        Step();
    }
}

}  // namespace
}  // namespace vornik::demos
