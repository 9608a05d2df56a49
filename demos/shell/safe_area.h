#pragma once

// Keeps a screen rectangle inside the display's safe area (away from notches, rounded corners
// and system bars) by moving its anchors to the safe area's edges, on the chosen directions and
// sides. Re-applied when enabled and whenever the safe area changes (rotation, window change);
// the rectangle's offsets are left alone, so with zero offsets it fills the safe box exactly.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace vornik::demos {

class SafeArea : public scene_data::Described<SafeArea> {
  public:
    // Flag sets; a field contains a flag when every bit of the flag is set in it.
    enum Direction : int { Horizontal = 2, Vertical = 4 };
    enum Side : int { First = 2, Second = 4 };  // First: left or bottom; Second: right or top

    Direction safeDirection = static_cast<Direction>(-1);  // every bit: both directions
    Side side = static_cast<Side>(-1);                     // every bit: both sides

    static constexpr scene_data::EnumName<Direction> kDirectionNames[] = {
        {"Horizontal", Horizontal}, {"Vertical", Vertical}};
    static constexpr scene_data::EnumName<Side> kSideNames[] = {{"First", First},
                                                                {"Second", Second}};
    friend constexpr std::span<const scene_data::EnumName<Direction>> EnumNames(Direction) {
        return kDirectionNames;
    }
    friend constexpr std::span<const scene_data::EnumName<Side>> EnumNames(Side) {
        return kSideNames;
    }

    std::string TypeName() const override { return "SafeArea"; }

    // Written as a flag's name or as the number of a set of flags (-1: all).
    template <class D>
    static void Describe(D& d) {
        d.Field("safeDirection", &SafeArea::safeDirection).Field("side", &SafeArea::side);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Refresh();
    void Apply(const ui::Rect& area);

    engine::Ref<ui::RectTransform> _rectTransform;
    ui::Rect _lastSafeArea{0, 0, 0, 0};  // pixels, origin at the bottom-left
};

}  // namespace vornik::demos
