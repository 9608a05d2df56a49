/*
 * Numbers the children from 0 and colours each one's image by whether its number is the pager's
 * current view.
 */
#include "demos/shell/page_dots.h"

#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"

namespace vornik::demos {

void PageDots::Update() {
    const HorizontalMultiView* shown = pager.Get();
    // -1 matches no child, so without a pager no dot is highlighted.
    const int current = shown != nullptr ? shown->currentView : -1;
    int page = 0;
    for (const auto& child : object().children()) {
        if (auto* image = child->GetComponent<ui::Image>()) {
            image->color = page == current ? currentColor : otherColor;
        }
        ++page;
    }
}

}  // namespace vornik::demos
