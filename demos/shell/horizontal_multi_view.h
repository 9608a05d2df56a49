#pragma once

// Shows one demo page at a time out of a strip of pages laid side by side: the strip is sized
// to viewsCount pager widths and slid so the current page fills the pager. Page changes are
// immediate; the layout is re-asserted every frame, so a rotation or resize is followed on the
// next one. Scene controls call NextView, PreviousView and ChangeView; pages listen to
// OnChangeView, which announces the page about to become current.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace vornik::demos {

class HorizontalMultiView : public scene_data::Described<HorizontalMultiView> {
  public:
    // The index of the page that becomes current.
    using MultiViewEvent = ui::UiEvent<int>;

    // Squared distance below which two anchors count as equal.
    static constexpr float VALUE_AnchorTolerance = 9.99999944e-11f;

    HorizontalMultiView() = default;
    // A copy keeps the settings; listeners stay with the original.
    HorizontalMultiView(const HorizontalMultiView& other);

    // Made with the pager and never replaced.
    MultiViewEvent& OnChangeView() { return _onChangeView; }

    engine::Ref<ui::RectTransform> content;  // the strip holding the pages
    int viewsCount = 2;                      // 1..100
    int currentView = 0;                     // 0 is the leftmost page

    // Goes to a page, clamped to the pages there are. Raises OnChangeView (while currentView
    // still names the old page) unless it is the current page already.
    void ChangeView(int viewIndex);
    // The next page, wrapping to the first.
    void NextView();
    // The previous page, wrapping to the last.
    void PreviousView();

    // After an edit of the scene values: currentView clamped to the pages there are.
    void OnValidate();

    std::string TypeName() const override { return "HorizontalMultiView"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("OnChangeView", &HorizontalMultiView::_onChangeView)
            .Field("content", &HorizontalMultiView::content)
            .Field("viewsCount", &HorizontalMultiView::viewsCount, 1, 100)
            .Field("currentView", &HorizontalMultiView::currentView)
            .Operation("ChangeView", &HorizontalMultiView::ChangeView)
            .Operation("NextView", &HorizontalMultiView::NextView)
            .Operation("PreviousView", &HorizontalMultiView::PreviousView);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // viewsCount as a usable count: a scene value below 1 counts as one page.
    int Pages() const;
    void Refresh();

    MultiViewEvent _onChangeView;
    engine::Ref<ui::RectTransform> _rectTransform;  // the window one page is seen through
};

}  // namespace vornik::demos
