#pragma once

// One tile's piece: a picture that lightens while pressed and, when released, reports the drag
// from press to release to whoever listens (the board decides whether it was a tap or a swipe).
//
//     moment        | picture fades towards     | reported
//     --------------+---------------------------+------------------------------------------
//     pointer down  | the pressed colour        | nothing; the press position is kept
//     pointer up    | the base colour           | OnSwiping(piece, release − press), pixels
//
// Each fade replaces the one before it and starts from the colour reached so far. The release
// reaches the pressed piece wherever the finger is, so a drag off the piece is still reported.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/scene_data/described.h"
#include "platform/ui/graphic.h"

namespace vornik::ui {
class Image;
class RectTransform;
}  // namespace vornik::ui

namespace vornik::tile_matching {

class Piece : public scene_data::Described<Piece> {
  public:
    // Added to red, green and blue while pressed (-0.5..0.5).
    float piecesColorTint = 0.2f;
    // Seconds of each colour fade (0..10); 0 jumps at once.
    float tintTransitionTime = 0.1f;

    template <class D>
    static void Describe(D& d) {
        d.Field("piecesColorTint", &Piece::piecesColorTint, -0.5, 0.5)
            .Field("tintTransitionTime", &Piece::tintTransitionTime, 0.0, 10.0);
    }

    // The piece's screen rectangle and picture, taken at creation; null before or without them.
    ui::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    ui::Image* Image() const { return _image.Get(); }

    // The resting colour. Setting it colours the picture at once and makes the pressed colour
    // the base plus (t, t, t, base alpha), unclamped: lighter by t, with twice the alpha.
    ui::Color BaseColor() const { return _baseColor; }
    void SetBaseColor(ui::Color value);
    ui::Color TintColor() const { return _tintColor; }

    // The frame of the last press (0 before any), so a listener can tell when the touch began.
    std::uint64_t PressFrame() const { return _pressFrame; }

    // Raised on every release with the drag in screen pixels.
    engine::EventSink<Piece*, glm::vec2> OnSwiping() { return _onSwiping.Sink(); }

    unsigned PointerEventMask() const override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    std::string TypeName() const override { return "Piece"; }

  protected:
    void Awake() override;

  private:
    void StartTint(ui::Color target);
    engine::Routine ApplyTint(engine::Ref<ui::Image> image, ui::Color target);

    engine::Ref<ui::RectTransform> _rectTransform;
    engine::Event<Piece*, glm::vec2> _onSwiping;
    engine::Ref<ui::Image> _image;
    ui::Color _baseColor{1.0f};
    ui::Color _tintColor{1.0f};
    glm::vec2 _startSwipingPosition{0.0f};
    std::uint64_t _pressFrame = 0;
    engine::RoutineHandle _tintCoroutine;
};

}  // namespace vornik::tile_matching
