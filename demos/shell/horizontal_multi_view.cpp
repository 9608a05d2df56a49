/*
 * Keeps a strip of pages sized and placed so that one page lies in the window. ChangeView, which
 * the next and previous steps go through, raises the event and records the index but moves
 * nothing. Refresh, run from Update, then derives the strip's anchors, width and position, in that
 * order, from the index and the window's width.
 */
#include "demos/shell/horizontal_multi_view.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/scene_object.h"

namespace vornik::demos {

namespace {
bool SameAnchor(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < HorizontalMultiView::VALUE_AnchorTolerance;
}
}  // namespace

HorizontalMultiView::HorizontalMultiView(const HorizontalMultiView& other)
    : Described(other),
      content(other.content),
      viewsCount(other.viewsCount),
      currentView(other.currentView) {}

int HorizontalMultiView::Pages() const {
    return std::max(viewsCount, 1);
}

void HorizontalMultiView::OnValidate() {
    currentView = std::clamp(currentView, 0, Pages() - 1);
}

void HorizontalMultiView::Awake() {
    _rectTransform = GetComponent<ui::RectTransform>();
}

void HorizontalMultiView::Start() {
    ChangeView(currentView);
}

void HorizontalMultiView::Update() {
    Refresh();
}

void HorizontalMultiView::ChangeView(int viewIndex) {
    const int index = std::clamp(viewIndex, 0, Pages() - 1);
    if (index == currentView) {
        return;
    }
    _onChangeView.Raise(index);
    currentView = index;
}

void HorizontalMultiView::NextView() {
    // The wrap is settled here because ChangeView clamps: an index past the last page would just
    // stay there.
    ChangeView(currentView + 1 < Pages() ? currentView + 1 : 0);
}

void HorizontalMultiView::PreviousView() {
    ChangeView(currentView - 1 >= 0 ? currentView - 1 : Pages() - 1);
}

void HorizontalMultiView::Refresh() {
    ui::RectTransform* strip = content.Get();
    if (strip == nullptr) {
        return;
    }
    // With both anchors on the parent's left edge, the width is independent of the parent's and x
    // is measured from that edge.
    if (!SameAnchor(strip->anchorMin(), {0, 0})) {
        strip->SetAnchorMin({0, 0});
    }
    if (!SameAnchor(strip->anchorMax(), {0, 1})) {
        strip->SetAnchorMax({0, 1});
    }
    const ui::RectTransform* window = _rectTransform.Get();
    if (window == nullptr) {
        return;  // no pager rect to measure pages by
    }
    const float pagerWidth = window->rect().width;
    // Pages(), not viewsCount: a scene value below 1 is one page here too, never a strip of no
    // or negative width.
    const float width = pagerWidth * static_cast<float>(Pages());
    if (strip->rect().width != width) {
        strip->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, width);
    }
    // For a strip with a centred pivot, half its width puts its left edge on the anchor. With a
    // 400 wide pager and 3 pages the strip is 1200, so pages 0, 1 and 2 give x = 600, 200 and
    // -200.
    const float x = strip->rect().width * 0.5f - pagerWidth * static_cast<float>(currentView);
    if (strip->anchoredPosition().x != x) {
        strip->SetAnchoredPosition({x, strip->anchoredPosition().y});
    }
}

}  // namespace vornik::demos
