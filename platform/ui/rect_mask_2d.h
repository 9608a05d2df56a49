#pragma once

// A rectangular clip: every graphic on its object and below it shows only inside its rect
// transform's rect on screen (the rect's bounding box there, so a turned mask clips to the box
// around it), and takes presses only there. Masks nest: a graphic under two shows in what both
// leave. Disabled or on an inactive object, a mask clips nothing. Pieces falling into a board
// from above its frame are the case it is for.

#include <optional>
#include <string>

#include "platform/engine/structure_cache.h"
#include "platform/scene_data/described.h"
#include "platform/ui/rect.h"

namespace vornik::ui {

class RectMask2D : public scene_data::Described<RectMask2D> {
  public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) : Described(other) {}

    // Screen pixels (bottom-left origin) a graphic under it may cover: its own rect's bounding
    // box within every enabled mask above it; empty (zero size) when they do not meet. None
    // without a rect transform.
    std::optional<Rect> clipRect() const;

    // The nearest enabled mask on this object or above it, or null.
    static const RectMask2D* Above(const engine::Component& component);

    std::string TypeName() const override { return "RectMask2D"; }

    template <class D>
    static void Describe(D&) {}

  private:
    engine::StructureCache<const RectMask2D*> _parent;  // the nearest enabled mask above this one
};

// Where two clips overlap; an empty rect at the first's corner when they do not.
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace vornik::ui
