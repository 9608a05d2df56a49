/*
 * Finds a graphic's rect transform, canvas and nearest mask in one cached lookup that the three
 * public getters share.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace vornik::ui {

RectTransform* Graphic::rectTransform() const {
    return links().rect;
}

Canvas* Graphic::canvas() const {
    return links().canvas;
}

// Only the mask pointer is cached; its rectangle is asked for anew on each call.
std::optional<Rect> Graphic::clipRect() const {
    const RectMask2D* mask = links().mask;
    return mask != nullptr ? mask->clipRect() : std::nullopt;
}

const Graphic::Links& Graphic::links() const {
    return _links.Get(engine(), [this] {
        return Links{GetComponent<RectTransform>(), GetComponentInParent<Canvas>(true),
                     RectMask2D::Above(*this)};
    });
}

}  // namespace vornik::ui
