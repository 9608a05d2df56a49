/*
 * Runs a piece's press feedback as a coroutine that rewrites the image's colour frame by frame.
 * SetBaseColor sets the two colours the fades run between. Pressing and releasing both go through
 * StartTint, which keeps one fade at a time, and a release then raises the drag vector.
 */
#include "demos/tile_matching/piece.h"

#include <algorithm>

#include <glm/common.hpp>

#include "demos/tile_matching/color_equality.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vornik::tile_matching {

void Piece::Awake() {
    _image = GetComponent<ui::Image>();
    if (_image) {
        _baseColor = _image->color;
    }
    _rectTransform = GetComponent<ui::RectTransform>();
}

void Piece::SetBaseColor(ui::Color value) {
    _baseColor = value;
    float alpha = value.a;
    if (ui::Image* image = _image.Get()) {
        image->color = value;
        alpha = image->color.a;
    }
    const float t = piecesColorTint;
    // With base (0.5, 0.5, 0.5, 1) and t 0.2 this is (0.7, 0.7, 0.7, 2).
    _tintColor = value + ui::Color(t, t, t, alpha);
}

unsigned Piece::PointerEventMask() const {
    return engine::kPointerDown | engine::kPointerUp;
}

void Piece::OnPointerDown(const engine::PointerEventData& data) {
    StartTint(_tintColor);
    _startSwipingPosition = data.position;
    _pressFrame = engine().time().frameCount();
}

void Piece::OnPointerUp(const engine::PointerEventData& data) {
    StartTint(_baseColor);
    if (!_onSwiping.Empty()) {
        _onSwiping.Raise(this, data.position - _startSwipingPosition);
    }
}

void Piece::StartTint(ui::Color target) {
    // Two running fades would pull the same image towards different targets in the same frame.
    if (_tintCoroutine) {
        StopRoutine(_tintCoroutine);
        _tintCoroutine = {};
    }
    _tintCoroutine = StartRoutine(ApplyTint(_image, target));
}

engine::Routine Piece::ApplyTint(engine::Ref<ui::Image> image, ui::Color target) {
    if (!image) {
        co_return;
    }
    const engine::Time& clock = engine().time();
    const float startTime = clock.time();
    const ui::Color startColor = image->color;
    // The image is checked again after every wait because it can be destroyed while the routine
    // sleeps. A factor of 1 writes the target itself, so the next test ends the loop.
    while (image && !SameColor(image->color, target)) {
        const float elapsed = clock.time() - startTime;
        // A zero-length fade jumps to its target instead of dividing by zero.
        const float factor = (tintTransitionTime > 0.0f && elapsed < tintTransitionTime)
                                 ? std::clamp(elapsed / tintTransitionTime, 0.0f, 1.0f)
                                 : 1.0f;
        image->color = glm::mix(startColor, target, factor);
        co_await engine::EndOfFrame{};
    }
}

}  // namespace vornik::tile_matching
