#pragma once

// A rectangle of a demo page felt as a surface texture while a finger slides over it. While the
// area is held, a routine samples the finger every refreshTime seconds of game time, turns its
// position into a fraction of the area and hands it to the texture player, which plays the part
// of the material's texture that the finger is crossing. Sampling at a fixed period, not on
// pointer moves, drives the feedback; the routine exists only while the area is held.
//
//     state | entered by                               | left by
//     ------+------------------------------------------+---------------------------------------
//     idle  | construction, pointer up, disabling      | a pointer down: the finger's position
//           |                                          | is remembered, the routine starts and
//           |                                          | its first step runs inside the press
//     held  | that press (another finger's press while | the first pointer up of any finger, or
//           | held changes nothing)                    | disabling: the routine stops; nothing
//           |                                          | is cancelled, a started stretch ends
//           |                                          | on its own
//
// One sampling step (ComputeHaptics), with p the finger in the rect's local frame:
//
//     p outside the rect (left and bottom edges inside) | nothing; the last position is kept
//     p where the last step that played left it         | nothing
//     |dy| > |dx| since that step                       | height fraction |p.y + h/2| / h
//     otherwise (a tie counts as horizontal)            | width fraction (p.x + w/2) / w
//
// The axis is decided anew at every step, so a diagonal stroke may alternate between the two
// fractions. The fractions assume the pivot at the rect's centre, as the pages lay them out, and
// are not clamped. The finger is the first of the engine's current touches (not the position the
// pointer event carries), taken as a screen point and brought into the rect's frame by the
// inverse of its world transform: screen pixels as world units, which holds on a screen-space
// canvas. A step without any touch does nothing.

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "demos/shell/i_haptics_material.h"
#include "platform/engine/clone_map.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "playback/mobile_haptics_texture.h"

namespace vornik::demos {

class TextureArea : public ui::Selectable, public IHapticsMaterial {
  public:
    TextureArea() = default;
    // A copy keeps the settings and starts idle.
    TextureArea(const TextureArea& other)
        : ui::Selectable(other),
          IHapticsMaterial(other),
          mobileHapticsTexture(other.mobileHapticsTexture),
          materialIndex(other.materialIndex),
          refreshTime(other.refreshTime) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<TextureArea>(*this);
    }
    void RemapReferences(const engine::CloneMap& map) override;

    // The asset of the material the area plays, or null without a player or for an index that
    // names no loaded material.
    haptic_renderer::TextAssetRef HapticsMaterial() const override;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    playback::MobileHapticsTexture* Handler() const { return mobileHapticsTexture.Get(); }
    void SetHandler(playback::MobileHapticsTexture* player) { mobileHapticsTexture = player; }
    std::int32_t MaterialIndex() const { return materialIndex; }
    void SetMaterialIndex(std::int32_t index) { materialIndex = index; }
    // Seconds of game time between two sampling steps; read anew for every wait.
    float RefreshTime() const { return refreshTime; }
    void SetRefreshTime(float seconds) { refreshTime = seconds; }
    // Whether the refresh routine is held (the area is pressed).
    bool IsHeld() const { return static_cast<bool>(_refreshRoutine); }

    // The fraction a step from `from` to `to` (both in the rect's local frame) hands to the
    // player, or none when `to` is outside `rect` or the finger has not moved. See the table
    // above.
    static std::optional<float> StrokePosition01(const ui::Rect& rect, glm::vec2 from,
                                                 glm::vec2 to);

    std::string TypeName() const override { return "TextureArea"; }

    template <class D>
    static void Describe(D& d) {
        d.Field("mobileHapticsTexture", &TextureArea::mobileHapticsTexture)
            .Field("materialIndex", &TextureArea::materialIndex)
            .Field("refreshTime", &TextureArea::refreshTime, 0.0, 0.5);
    }

  protected:
    void Awake() override;
    void OnDisable() override;

    // One sampling step of the refresh routine.
    virtual void ComputeHaptics();

    // The screen position (pixels) of the first current touch, if there is one.
    std::optional<glm::vec2> FingerScreenPosition() const;
    // The same point in the rect's local frame.
    std::optional<glm::vec2> FingerLocalPosition() const;

    engine::Ref<playback::MobileHapticsTexture> mobileHapticsTexture;
    std::int32_t materialIndex = 0;
    engine::Ref<ui::RectTransform> _rectTransform;

  private:
    engine::Routine RefreshHaptics();
    void StopRefresh();

    float refreshTime = 0.016f;
    glm::vec2 _fingerLastPosition{0.0f};    // local units: at the press, then the last step played
    engine::RoutineHandle _refreshRoutine;  // names none while idle
};

}  // namespace vornik::demos
