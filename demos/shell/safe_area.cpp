/*
 * Polls the screen's safe area on enabling and every frame, and turns it into anchor fractions of
 * the screen size. Refresh compares the area with the last one applied and calls Apply only when
 * they differ. Apply works on the rectangle that Awake fetched.
 */
#include "demos/shell/safe_area.h"

#include "platform/engine/engine.h"
#include "platform/ui/screen.h"

namespace vornik::demos {

namespace {
bool Contains(int field, int flag) {
    return (field & flag) == flag;
}
}  // namespace

void SafeArea::Awake() {
    _rectTransform = GetComponent<ui::RectTransform>();
}

void SafeArea::OnEnable() {
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    const ui::Rect area = engine().Service<ui::Screen>().safeArea();
    if (area.x != _lastSafeArea.x || area.y != _lastSafeArea.y ||
        area.width != _lastSafeArea.width || area.height != _lastSafeArea.height) {
        Apply(area);
    }
}

void SafeArea::Apply(const ui::Rect& area) {
    ui::RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr) {
        return;  // user-interface objects always carry one; nothing to fit without it
    }
    const ui::Screen& screen = engine().Service<ui::Screen>();
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    glm::vec2 min = rect->anchorMin();
    glm::vec2 max = rect->anchorMax();
    if (Contains(safeDirection, Horizontal)) {
        if (Contains(side, First)) {
            // Anchors are fractions: on a screen 1000 wide, an area at x 50 with width 900 gives
            // min.x 0.05 and max.x 0.95.
            min.x = area.x / width;
        }
        if (Contains(side, Second)) {
            max.x = (area.x + area.width) / width;
        }
    }
    if (Contains(safeDirection, Vertical)) {
        if (Contains(side, First)) {
            min.y = area.y / height;
        }
        if (Contains(side, Second)) {
            max.y = (area.y + area.height) / height;
        }
    }
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    // Stored only after the anchors are set, so an area met without a rectangle is tried again
    // next frame.
    _lastSafeArea = area;
}

}  // namespace vornik::demos
