/*
 * Converts between a value in a range and a position along one axis. Presses and drags become a
 * fraction of an area's length, then a value that Set clamps, stores, shows through the fill and
 * handle anchors, and announces if asked. Awake repairs the loaded bounds and value before
 * OnEnable first draws them.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"

namespace vornik::ui {

// Listeners on onValueChanged are not carried over to the copy. A new field has to be added to
// this list, or copies will not receive it.
Slider::Slider(const Slider& other)
    : Described(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction(other.direction),
      _minValue(other._minValue),
      _maxValue(other._maxValue),
      _wholeNumbers(other._wholeNumbers),
      _value(other._value) {}

void Slider::SetMinValue(float value) {
    if (std::isfinite(value) && value != _minValue) {
        _minValue = value;
        Set(_value, true);
    }
}

void Slider::SetMaxValue(float value) {
    if (std::isfinite(value) && value != _maxValue) {
        _maxValue = value;
        // Passes the current value through the new range: lowering the maximum from 10 to 5 turns
        // a value of 8 into 5 and notifies listeners.
        Set(_value, true);
    }
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole != _wholeNumbers) {
        _wholeNumbers = whole;
        Set(_value, true);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    const float range = _maxValue - _minValue;
    // Equal bounds would divide by zero. A backwards range works: from 10 to 0, a value of 8 gives
    // -2 / -10 = 0.2.
    if (range == 0.0f) {
        return 0.0f;
    }
    return std::clamp((_value - _minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (!std::isnan(normalized)) {
        Set(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f), true);
    }
}

float Slider::ClampValue(float value) const {
    // Rounded first, so a whole-number slider with a fractional bound stays inside its range; a
    // range given backwards still bounds the value.
    const float rounded = _wholeNumbers ? std::round(value) : value;
    // std::clamp needs its low bound first, hence the min and max.
    return std::clamp(rounded, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        return;
    }
    const float clamped = ClampValue(value);
    // Compared after clamping, so dragging on past the end raises no further events.
    if (clamped == _value) {
        return;
    }
    // The value and visuals are updated before the event, so a listener already sees the new
    // state.
    _value = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Raise(_value);
    }
}

unsigned Slider::PointerEventMask() const {
    return Selectable::PointerEventMask() | engine::kPointerDrag;
}

void Slider::OnPointerDown(const engine::PointerEventData& data) {
    // The base call runs unconditionally, so the press is tracked even when the value may not
    // move.
    Selectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateFromPointer(data.position);
    }
}

void Slider::OnDrag(const engine::PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateFromPointer(data.position);
    }
}

void Slider::Awake() {
    Selectable::Awake();
    if (!std::isfinite(_minValue)) {
        _minValue = 0.0f;
    }
    if (!std::isfinite(_maxValue)) {
        _maxValue = 1.0f;
    }
    // Comes after the bounds are repaired, since ClampValue reads them. Writing the field directly
    // raises no event.
    _value = std::isnan(_value) ? _minValue : ClampValue(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::AxisIndex() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

void Slider::UpdateFromPointer(glm::vec2 screen) {
    const RectTransform* area = nullptr;
    if (const RectTransform* fill = fillRect.Get()) {
        // The fill's parent is measured rather than the fill, whose own length changes with the
        // value. The handle's parent and then the slider's own rect stand in when there is none.
        area = fill->parentRect();
    }
    if (area == nullptr) {
        if (const RectTransform* handle = handleRect.Get()) {
            area = handle->parentRect();
        }
    }
    if (area == nullptr) {
        area = GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    const int axis = AxisIndex();
    const Rect r = area->rect();
    const float length = r.size()[axis];
    // Written as a negation so that a NaN length is rejected along with zero and negative ones.
    if (!(length > 0.0f)) {
        return;
    }
    const glm::vec2 local = area->ScreenToLocal(screen);
    // In an area starting at -100 and 200 long, a local position of 50 gives 150 / 200 = 0.75, or
    // 0.25 when reversed.
    const float along = (local[axis] - r.position()[axis]) / length;
    if (std::isnan(along)) {
        return;
    }
    const float fraction = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - fraction : fraction);
}

void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float normalized = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Starts from the current anchors so that those on the other axis are kept.
        glm::vec2 min = fill->anchorMin();
        glm::vec2 max = fill->anchorMax();
        if (Reversed()) {
            // Reversed, a normalized value of 0.3 fills from 0.7 to 1.
            min[axis] = 1.0f - normalized;
            max[axis] = 1.0f;
        } else {
            min[axis] = 0.0f;
            max[axis] = normalized;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 min = handle->anchorMin();
        glm::vec2 max = handle->anchorMax();
        // Both anchors meet at one point, so the handle slides without stretching along this axis.
        min[axis] = max[axis] = Reversed() ? 1.0f - normalized : normalized;
        handle->SetAnchors(min, max);
    }
}

}  // namespace vornik::ui
