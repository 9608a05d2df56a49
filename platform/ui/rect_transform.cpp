/*
 * Computes rectangles from anchors, pivot, size and offset, and writes the resulting pose into the
 * object's Transform. Setters push a change down through the descendants with SyncTree, while
 * world-space queries first bring the ancestor chain up to date with Sync. Rects are not stored:
 * they are recomputed through the parents, and only the links to parent, canvas and screen are
 * cached. A root canvas takes its rect from the screen instead of a parent.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace vornik::ui {

namespace {
int Index(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}
}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 value) {
    if (value != _anchorMin) {
        _anchorMin = value;
        SyncTree();
    }
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    if (value != _anchorMax) {
        _anchorMax = value;
        SyncTree();
    }
}

// Both anchors change before the one sync, so the subtree is laid out once and never from a
// half-updated anchor box.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min != _anchorMin || max != _anchorMax) {
        _anchorMin = min;
        _anchorMax = max;
        SyncTree();
    }
}

void RectTransform::SetPivot(glm::vec2 value) {
    if (value != _pivot) {
        _pivot = value;
        SyncTree();
    }
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    if (value != _sizeDelta) {
        _sizeDelta = value;
        SyncTree();
    }
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    if (value != _anchoredPosition) {
        _anchoredPosition = value;
        SyncTree();
    }
}

glm::vec2 RectTransform::offsetMin() const {
    return _anchoredPosition - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::offsetMax() const {
    return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// With offsets -50 and 50 and pivot 0.5, setting the minimum to -30 gives a change of 20:
// sizeDelta drops from 100 to 80 and the position moves to 10, so the maximum is still 10 + 40 =
// 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 change = value - offsetMin();
    _sizeDelta -= change;
    _anchoredPosition += change * (glm::vec2(1.0f) - _pivot);
    SyncTree();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 change = value - offsetMax();
    _sizeDelta += change;
    _anchoredPosition += change * _pivot;
    SyncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = Index(axis);
    const float parentSize = ParentRect().size()[i];
    glm::vec2 delta = _sizeDelta;
    // Solves the size formula for sizeDelta: in a parent 400 long with anchors 0.25 and 0.75, a
    // size of 300 needs 300 - 200 = 100.
    delta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

RectTransform* RectTransform::parentRect() const {
    return const_cast<RectTransform*>(links().parent);
}

const RectTransform::Links& RectTransform::links() const {
    return _links.Get(engine(), [this] {
        Links found;
        const engine::SceneObject* parent = object().parent();
        found.parent = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
        const Canvas* canvas = GetComponent<Canvas>();
        // A canvas that is not a root leaves this null, so its rect is laid out from its anchors
        // like any other.
        found.canvas = canvas != nullptr && canvas->isRootCanvas() ? canvas : nullptr;
        found.screen = &engine().Service<Screen>();
        return found;
    });
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = links().parent;
    return parent != nullptr ? parent->rect() : Rect{};
}

Rect RectTransform::RectIn(const Links& links, glm::vec2 parentSize) const {
    if (links.canvas != nullptr) {
        const float scale = links.canvas->scaleFactor();
        const glm::vec2 size = glm::vec2(static_cast<float>(links.screen->width()),
                                         static_cast<float>(links.screen->height())) /
                               scale;
        // A 1080-pixel width at scale 2 is 540 units, running from -270 to 270 around the centre.
        return Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    const glm::vec2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    const glm::vec2 position = -_pivot * size;
    return Rect{position.x, position.y, size.x, size.y};
}

// Climbs the parents until a root canvas or a missing parent ends the recursion. It reads no
// Transform, so it needs no Sync beforehand.
Rect RectTransform::rect() const {
    const Links& found = links();
    if (found.canvas != nullptr) {
        return RectIn(found, {});
    }
    return RectIn(found, found.parent != nullptr ? found.parent->rect().size() : glm::vec2(0));
}

Rect RectTransform::SyncSelf(const Links& links, const Rect& parent) const {
    engine::Transform& own = transform();
    if (links.canvas != nullptr) {
        const float scale = links.canvas->scaleFactor();
        own.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        own.localScale = glm::vec3(scale);
        own.SetPosition(glm::vec3(static_cast<float>(links.screen->width()) * 0.5f,
                                  static_cast<float>(links.screen->height()) * 0.5f, 0.0f));
        return RectIn(links, {});
    }
    // For a parent starting at x = -200 and 400 wide, anchors 0 and 0.5 with pivot 0.5 mix to
    // 0.25, which puts the reference point at -100.
    const glm::vec2 anchor =
        parent.min() + parent.size() * glm::mix(_anchorMin, _anchorMax, _pivot);
    const glm::vec2 local = anchor + _anchoredPosition;
    own.localPosition.x = local.x;
    own.localPosition.y = local.y;
    return RectIn(links, parent.size());
}

Rect RectTransform::SyncChain() const {
    const Links& found = links();
    // The parent must come first, because its returned rect is the input for this object's own
    // layout.
    const Rect parent = found.parent != nullptr ? found.parent->SyncChain() : Rect{};
    return SyncSelf(found, parent);
}

void RectTransform::Sync() const {
    SyncChain();
}

void RectTransform::SyncTree() const {
    SyncTree(ParentRect());
}

void RectTransform::SyncTree(const Rect& parent) const {
    const Rect own = SyncSelf(links(), parent);
    for (const auto& child : object().children()) {
        // The walk ends at a child without a rect transform. Rects below it have no parent link,
        // so their layout does not depend on this one.
        if (const RectTransform* childRect = child->GetComponent<RectTransform>()) {
            childRect->SyncTree(own);
        }
    }
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Corners go through the Transform, which may be stale if an ancestor has changed since it was
    // last written.
    Sync();
    const Rect r = rect();
    const engine::Transform& own = transform();
    return {own.TransformPoint({r.xMin(), r.yMin(), 0.0f}),
            own.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            own.TransformPoint({r.xMax(), r.yMax(), 0.0f}),
            own.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Rect RectTransform::WorldRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 min(corners[0]);
    glm::vec2 max(corners[0]);
    // Rotation can make any corner the extreme one, so all four are compared.
    for (const glm::vec3& corner : corners) {
        min = glm::min(min, glm::vec2(corner));
        max = glm::max(max, glm::vec2(corner));
    }
    return Rect::MinMax(min, max);
}

glm::vec3 RectTransform::TransformPoint(glm::vec3 local) const {
    Sync();
    return transform().TransformPoint(local);
}

glm::vec3 RectTransform::InverseTransformPoint(glm::vec3 world) const {
    Sync();
    return transform().InverseTransformPoint(world);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    return glm::vec2(InverseTransformPoint(glm::vec3(screen, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    // Testing in local units follows a rotated rect exactly, where the box from WorldRect would
    // also take in points beside it.
    return rect().Contains(ScreenToLocal(screen));
}

}  // namespace vornik::ui
