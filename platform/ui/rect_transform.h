#pragma once

// The layout of a user-interface object: where its rectangle sits inside its parent's rectangle.
//
//     anchorMin, anchorMax   fractions of the parent's rect (0,0 bottom-left .. 1,1 top-right)
//     pivot                  fraction of the own rect that the position refers to
//     sizeDelta              own size minus the size of the anchor box (canvas units)
//     anchoredPosition       the pivot's offset from the anchor reference point, which is the
//                            anchor box interpolated by the pivot
//
//     rect size     = parent size × (anchorMax − anchorMin) + sizeDelta
//     rect position = −pivot × rect size                      (local: the pivot is the origin)
//     local pivot   = parent rect min + parent size × lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition                      (in the parent's local units)
//
// The object's Transform carries the result: its local x, y are rewritten from the layout
// whenever a layout value changes and before every world-space query, so anything reading the
// Transform (world position, matrices) sees the laid-out pose; local z, rotation and scale stay
// the object's own. The parent rect is the parent object's RectTransform, or an empty rect at
// the parent's origin when it has none. The rect transform of a root canvas is driven by its
// Canvas: centred on the screen, the screen's size in canvas units, scaled by the canvas scale,
// so world units are screen pixels.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/structure_cache.h"
#include "platform/scene_data/described.h"
#include "platform/ui/rect.h"

namespace vornik::ui {

class Canvas;
class Screen;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public scene_data::Described<RectTransform> {
  public:
    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    glm::vec2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);

    // The corners' offsets from the anchor box's corners (canvas units); setting one keeps the
    // other corner where it is.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);

    // Makes the rect `size` long on the axis without moving its anchors or anchored position.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In local units, relative to the pivot.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world units (screen pixels on a
    // screen-space canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The smallest screen-aligned rect around the world corners.
    Rect WorldRect() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    // A screen point (pixels) in local units; treats screen pixels as world units, which holds
    // on screen-space canvases.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // The parent's rect transform, or null.
    RectTransform* parentRect() const;

    // Writes the layout into the Transform of this object and its ancestors. Queries above do it
    // themselves; hosts call it before reading Transforms directly.
    void Sync() const;

    std::string TypeName() const override { return "RectTransform"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("anchorMin", &RectTransform::_anchorMin)
            .Field("anchorMax", &RectTransform::_anchorMax)
            .Field("pivot", &RectTransform::_pivot)
            .Field("sizeDelta", &RectTransform::_sizeDelta)
            .Field("anchoredPosition", &RectTransform::_anchoredPosition);
    }

  protected:
    void Awake() override { Sync(); }

  private:
    // What the layout reads besides its own values, found again only when the engine's
    // structure changed.
    struct Links {
        const RectTransform* parent = nullptr;
        const Canvas* canvas = nullptr;  // its own canvas, when that is a root canvas
        const Screen* screen = nullptr;
    };
    const Links& links() const;
    Rect ParentRect() const;
    // The rect inside a parent rect of that size (or the screen, when driven by its canvas).
    Rect RectIn(const Links& links, glm::vec2 parentSize) const;
    // Writes the layout into the Transform, given the parent's rect; returns the own rect.
    Rect SyncSelf(const Links& links, const Rect& parent) const;
    // The ancestors first, then this object; returns the own rect.
    Rect SyncChain() const;
    // After a layout value changed: this object and everything laid out inside it.
    void SyncTree() const;
    void SyncTree(const Rect& parent) const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _anchoredPosition{0.0f};
    engine::StructureCache<Links> _links;
};

}  // namespace vornik::ui
