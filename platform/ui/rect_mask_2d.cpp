/*
 * Turns nested masks into one screen rectangle: a search up the parents finds the nearest enabled
 * mask, and each mask intersects its own box with the clip of the next one above.
 */
#include "platform/ui/rect_mask_2d.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace vornik::ui {
namespace {

const RectMask2D* NearestFrom(const engine::SceneObject* object) {
    for (; object != nullptr; object = object->parent()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        if (const RectMask2D* mask = object->GetComponent<RectMask2D>();
            mask != nullptr && mask->enabled()) {
            return mask;
        }
    }
    return nullptr;
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 min = glm::max(a.min(), b.min());
    // Raising the upper corner to min keeps sizes from going negative: spans 0..10 and 20..30 give
    // 20..20, width 0 instead of -10.
    const glm::vec2 max = glm::max(min, glm::min(a.max(), b.max()));
    return Rect::MinMax(min, max);
}

const RectMask2D* RectMask2D::Above(const engine::Component& component) {
    return NearestFrom(&component.object());
}

std::optional<Rect> RectMask2D::clipRect() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    Rect clip = rect->WorldRect();
    // The search starts at the parent, since from its own object an enabled mask would find itself
    // and recurse without end.
    const RectMask2D* parent =
        _parent.Get(engine(), [this] { return NearestFrom(object().parent()); });
    if (parent != nullptr) {
        if (const std::optional<Rect> outer = parent->clipRect()) {
            clip = Intersect(clip, *outer);
        }
    }
    return clip;
}

}  // namespace vornik::ui
