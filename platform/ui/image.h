#pragma once

// A picture, a shape or a bar inside its rect. A filled image shows only fillAmount of itself,
// cut along fillMethod from fillOrigin: power bars, progress rings.

#include <cmath>

#include "platform/scene_data/described.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_field.h"

namespace vornik::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
inline constexpr scene_data::EnumName<ImageType> kImageTypeNames[] = {
    {"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}};
constexpr std::span<const scene_data::EnumName<ImageType>> EnumNames(ImageType) {
    return kImageTypeNames;
}
inline constexpr scene_data::EnumName<FillMethod> kFillMethodNames[] = {
    {"Horizontal", FillMethod::Horizontal},
    {"Vertical", FillMethod::Vertical},
    {"Radial360", FillMethod::Radial360}};
constexpr std::span<const scene_data::EnumName<FillMethod>> EnumNames(FillMethod) {
    return kFillMethodNames;
}

class Image : public scene_data::Described<Image, Graphic> {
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

    // A fill amount read from a file is clamped when the image wakes.
    template <class D>
    static void Describe(D& d) {
        Graphic::Describe(d);
        d.Field("sprite", &Image::sprite)
            .Field("type", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin, 0, 3)
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillAmount", &Image::_fillAmount, 0, 1)
            .Operation("SetFillAmount", &Image::SetFillAmount);
    }

  protected:
    void Awake() override { SetFillAmount(std::isnan(_fillAmount) ? 1.0f : _fillAmount); }

  private:
    float _fillAmount = 1.0f;
};

}  // namespace vornik::ui
