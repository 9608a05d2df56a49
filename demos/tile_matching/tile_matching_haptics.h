#pragma once

// The feel of the tile-matching page. Listens to the board on its own scene object and to the
// power selector, and chooses what its vibration player plays:
//
//     what happened                          | plays                        | how
//     ---------------------------------------+------------------------------+-----------------
//     first combo after a swipe, size n      | comboIndex[n - minMaxCombo.x] | request (n in range)
//     every later combo of the same cascade  | a random explosionIndex entry | request
//     bomb                                   | bombHapticsIndex             | at once
//     either laser                           | laserHapticsIndex            | at once
//     a power button becomes selected        | onSelectHapticsIndex         | request
//     the selection becomes none             | onDeselectHapticsIndex       | request
//
// A request is dropped while the player's last vibration still runs; powers cut in. Powers do
// not restart the combo count, so combos of a power's refill go on counting from the last swipe.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "demos/tile_matching/extended_mobile_haptics_handler.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/sprite_field.h"

namespace vornik::ui {
class Button;
}

namespace vornik::tile_matching {

class TileMatchingHandler;

class TileMatchingHaptics : public scene_data::Described<TileMatchingHaptics> {
  public:
    static constexpr std::string_view HEADER_Settings = "Settings";
    static constexpr std::string_view HEADER_References = "References";
    static constexpr std::string_view WARNING_NoButtonToggle =
        "no ButtonToggle set on the inspector";
    // A combo range wider than VALUE_LongestComboRange sizes would need an array no board can
    // use (and one that may not fit in memory): comboIndex is emptied instead.
    static constexpr std::string_view WARNING_ComboRangeTooWide =
        "minMaxCombo range too wide, comboIndex emptied";
    static constexpr long long VALUE_LongestComboRange = 1 << 16;
    // Waking with a table that does not fit its range (a hand-edited scene file) is reported,
    // since the validation drops the table's entries: "<before> became <after>".
    static constexpr std::string_view WARNING_ComboTableRebuilt =
        "minMaxCombo and comboIndex did not agree: ";

    // References
    engine::Ref<RadioButtonsHandler> buttonToggle;
    engine::Ref<ExtendedMobileHapticsHandler> mobileHapticsVibration;
    // Settings: material indices of the player's list.
    int bombHapticsIndex = 0;
    int laserHapticsIndex = 0;
    int onSelectHapticsIndex = 0;
    int onDeselectHapticsIndex = 0;
    // Smallest and largest combo size with a material of its own.
    glm::ivec2 minMaxCombo{0, 2};
    // One material per combo size, smallest first: largest − smallest + 1 entries.
    std::vector<int> comboIndex = std::vector<int>(3, 0);
    // Materials for cascade combos, one picked at random each time.
    std::vector<int> explosionIndex;

    template <class D>
    static void Describe(D& d) {
        d.Field("buttonToggle", &TileMatchingHaptics::buttonToggle)
            .Field("mobileHapticsVibration", &TileMatchingHaptics::mobileHapticsVibration)
            .Field("bombHapticsIndex", &TileMatchingHaptics::bombHapticsIndex)
            .Field("laserHapticsIndex", &TileMatchingHaptics::laserHapticsIndex)
            .Field("onSelectHapticsIndex", &TileMatchingHaptics::onSelectHapticsIndex)
            .Field("onDeselectHapticsIndex", &TileMatchingHaptics::onDeselectHapticsIndex)
            .Field("minMaxCombo", &TileMatchingHaptics::minMaxCombo)
            .Field("comboIndex", &TileMatchingHaptics::comboIndex)
            .Field("explosionIndex", &TileMatchingHaptics::explosionIndex);
    }

    // The scene editor's rule, applied whenever scene values have been written (the scene
    // loader's load hook, and creation): the smallest size is brought down to the largest, and a
    // comboIndex of the wrong length is replaced by one of the right length filled with 0 (its
    // entries are lost). True when it changed something.
    bool OnValidate();

    int CombosAfterPlayer() const { return _combosAfterPlayer; }

    std::string TypeName() const override { return "TileMatchingHaptics"; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnCombo(int combo);
    void OnUsePower(std::string name);
    void OnPlayerPlayed();

    engine::Ref<TileMatchingHandler> _tileMatchingHandler;
    engine::Ref<ui::Button> _buttonToggleLastSelection;
    int _combosAfterPlayer = 0;
};

}  // namespace vornik::tile_matching
