#pragma once

// A picture, a shape or a bar inside its rect. A filled image shows only fillAmount of itself,
// cut along fillMethod from fillOrigin: power bars, progress rings.

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace vornik::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public engine::Cloneable<Image, Graphic> {
  public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // The edge the fill grows from. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // 0..1; only filled images show it.
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; NaN is ignored.
    void SetFillAmount(float amount);

    std::string TypeName() const override { return "Image"; }

  private:
    float _fillAmount = 1.0f;
};

}  // namespace vornik::ui
