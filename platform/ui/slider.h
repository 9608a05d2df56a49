#pragma once

// A control that holds a value between a minimum and a maximum. The value is always clamped
// to the range (and rounded when wholeNumbers is set); onValueChanged is raised whenever it
// changes, whether a drag or code changed it, and never when it stays the same.
//
// A press or a drag sets the value from the pointer's place along the fill area: the parent
// of fillRect (the rect the fill grows in), else the parent of handleRect, else the slider's
// own rect. The fill's anchors on the slider's axis, and the handle's, follow the value.

#include "platform/engine/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vornik::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline constexpr scene_data::EnumName<SliderDirection> kSliderDirectionNames[] = {
    {"LeftToRight", SliderDirection::LeftToRight},
    {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop},
    {"TopToBottom", SliderDirection::TopToBottom}};
constexpr std::span<const scene_data::EnumName<SliderDirection>> EnumNames(SliderDirection) {
    return kSliderDirectionNames;
}

class Slider : public scene_data::Described<Slider, Selectable> {
  public:
    Slider() = default;
    // A copy keeps the settings; the value's subscribers stay with the original.
    Slider(const Slider& other);

    engine::Ref<RectTransform> fillRect;
    engine::Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    UiEvent<float> onValueChanged;

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    // Each re-clamps the value, which may raise onValueChanged. Non-finite bounds are ignored.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    float value() const { return _value; }
    // NaN is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    unsigned PointerEventMask() const override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;

    std::string TypeName() const override { return "Slider"; }

    // Values read from a file are put in range when the slider wakes.
    template <class D>
    static void Describe(D& d) {
        Selectable::Describe(d);
        d.Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction)
            .Field("minValue", &Slider::_minValue)
            .Field("maxValue", &Slider::_maxValue)
            .Field("wholeNumbers", &Slider::_wholeNumbers)
            .Field("value", &Slider::_value)
            .Field("onValueChanged", &Slider::onValueChanged)
            .Operation("SetValue", &Slider::SetValue)
            .Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
    }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    bool Reversed() const;
    int AxisIndex() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

}  // namespace vornik::ui
