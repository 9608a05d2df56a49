#pragma once

// Something a canvas draws inside its object's rect transform: the base of images and text.
// Its shown colour is its own colour times the tint a selectable control lays over it, so a
// control's highlight never overwrites the colour game code gives the graphic.

#include <optional>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/structure_cache.h"
#include "platform/ui/rect.h"

namespace vornik::ui {

using Color = glm::vec4;  // red, green, blue, alpha; 0..1 shows, values above 1 show as 1

class Canvas;
class RectMask2D;
class RectTransform;

class Graphic : public engine::Component {
  public:
    Color color{1.0f};
    // Takes part in the event system's raycasts: presses on it go to it or its ancestors.
    bool raycastTarget = true;

    // Set by selectable controls' colour transitions; white when none.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    Color displayColor() const { return color * _tint; }

    template <class D>
    static void Describe(D& d) {
        d.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    RectTransform* rectTransform() const;
    // The canvas above (or on) its object, or null when it is on none and so never drawn.
    Canvas* canvas() const;
    // Where on screen it may show and take presses (pixels, bottom-left origin), when a
    // RectMask2D on its object or above clips it; none when nothing does.
    std::optional<Rect> clipRect() const;

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    struct Links {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        const RectMask2D* mask = nullptr;
    };
    const Links& links() const;

    Color _tint{1.0f};
    engine::StructureCache<Links> _links;
};

}  // namespace vornik::ui
