/*
 * Turns board events and changes of the selected power button into vibrations on the referenced
 * player. Awake first makes the combo table fit its range and then subscribes to the board;
 * OnDestroy takes back the same three subscriptions. Between the two, the board's callbacks and
 * the per-frame Update work separately and share just the player reference. _combosAfterPlayer
 * ties the callbacks together: OnPlayerPlayed zeroes it, and OnCombo reads it to choose between
 * the size table and the random list before raising it.
 */
#include "demos/tile_matching/tile_matching_haptics.h"

#include <string>

#include "demos/tile_matching/tile_matching_handler.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"

namespace vornik::tile_matching {

bool TileMatchingHaptics::OnValidate() {
    bool changed = false;
    if (minMaxCombo.x > minMaxCombo.y) {
        minMaxCombo.x = minMaxCombo.y;
        changed = true;
    }
    // In 64 bits: a range from INT_MIN to INT_MAX must not overflow into a negative length.
    const long long length =
        static_cast<long long>(minMaxCombo.y) - static_cast<long long>(minMaxCombo.x) + 1;
    // Both ends count, so (0, 2) needs 3 entries. The smallest size was lowered first, so the
    // length is at least 1 here.
    if (static_cast<long long>(comboIndex.size()) != length) {
        if (length > VALUE_LongestComboRange) {
            log::Warning(WARNING_ComboRangeTooWide, Context());
            // (0, 65535) still gets its 65536 entries, while (0, 65536) ends up here. An empty
            // table never matches the length, so each later call with such a range warns and
            // returns true again.
            comboIndex.clear();
        } else {
            comboIndex.assign(static_cast<std::size_t>(length), 0);
        }
        changed = true;
    }
    return changed;
}

namespace {

std::string DescribeComboTable(glm::ivec2 range, std::size_t entries) {
    return "minMaxCombo (" + std::to_string(range.x) + ", " + std::to_string(range.y) + ") with " +
           std::to_string(entries) + (entries == 1 ? " comboIndex entry" : " comboIndex entries");
}

}  // namespace

void TileMatchingHaptics::Awake() {
    // Taken before OnValidate, which overwrites the values the warning has to show.
    const std::string before = DescribeComboTable(minMaxCombo, comboIndex.size());
    if (OnValidate()) {
        log::Warning(std::string(WARNING_ComboTableRebuilt) + before + " became " +
                         DescribeComboTable(minMaxCombo, comboIndex.size()),
                     Context());
    }
    _tileMatchingHandler = GetComponent<TileMatchingHandler>();
    if (TileMatchingHandler* board = _tileMatchingHandler.Get()) {
        board->OnCombo().Subscribe(this, &TileMatchingHaptics::OnCombo);
        board->OnUsePower().Subscribe(this, &TileMatchingHaptics::OnUsePower);
        board->OnPlayerPlayed().Subscribe(this, &TileMatchingHaptics::OnPlayerPlayed);
    }
    // Without a toggle just the selection vibrations are missing, since Update returns early;
    // combos and powers still play.
    if (!buttonToggle) {
        log::Warning(WARNING_NoButtonToggle, Context());
    }
}

void TileMatchingHaptics::OnDestroy() {
    if (TileMatchingHandler* board = _tileMatchingHandler.Get()) {
        board->OnCombo().Unsubscribe(this, &TileMatchingHaptics::OnCombo);
        board->OnUsePower().Unsubscribe(this, &TileMatchingHaptics::OnUsePower);
        board->OnPlayerPlayed().Unsubscribe(this, &TileMatchingHaptics::OnPlayerPlayed);
    }
}

void TileMatchingHaptics::Update() {
    RadioButtonsHandler* toggle = buttonToggle.Get();
    if (toggle == nullptr) {
        return;
    }
    ui::Button* selection = toggle->Selection();
    // A selection that stays the same plays once, on the frame it changes. Going straight from one
    // button to another counts as one select, with no deselect between.
    if (selection == _buttonToggleLastSelection.Get()) {
        return;
    }
    if (ExtendedMobileHapticsHandler* player = mobileHapticsVibration.Get()) {
        player->RequestPlayVibration(selection != nullptr ? onSelectHapticsIndex
                                                          : onDeselectHapticsIndex);
    }
    // Stored even when there is no player, so a player set later does not play for an old change.
    _buttonToggleLastSelection = selection;
}

void TileMatchingHaptics::OnCombo(int combo) {
    ExtendedMobileHapticsHandler* player = mobileHapticsVibration.Get();
    if (player == nullptr) {
        return;
    }
    if (_combosAfterPlayer != 0) {
        if (!explosionIndex.empty()) {
            // The check for an empty list comes first because r is used directly as an index and
            // needs at least one entry.
            const int r = engine().random().Range(0, static_cast<int>(explosionIndex.size()));
            player->RequestPlayVibration(explosionIndex[static_cast<std::size_t>(r)]);
        }
    } else {
        // With minMaxCombo (3, 5), a combo of 4 reads entry 1, while 2 gives -1 and 6 gives 3, and
        // both play nothing. An emptied table silences first combos in the same way.
        const long long i = static_cast<long long>(combo) - static_cast<long long>(minMaxCombo.x);
        if (i >= 0 && i < static_cast<long long>(comboIndex.size())) {
            player->RequestPlayVibration(comboIndex[static_cast<std::size_t>(i)]);
        }
    }
    // Raised even when nothing was played, so a first combo outside the range still makes the next
    // one draw from explosionIndex.
    ++_combosAfterPlayer;
}

void TileMatchingHaptics::OnUsePower(std::string name) {
    if (name.empty()) {
        return;
    }
    int index = 0;
    if (name == TileMatchingHandler::VALUE_BombButtonName) {
        index = bombHapticsIndex;
    } else if (name == TileMatchingHandler::VALUE_HorizontalBombButtonName ||
               name == TileMatchingHandler::VALUE_VerticalBombButtonName) {
        index = laserHapticsIndex;
    } else {
        return;
    }
    if (ExtendedMobileHapticsHandler* player = mobileHapticsVibration.Get()) {
        player->PlayVibration(index);
    }
}

void TileMatchingHaptics::OnPlayerPlayed() {
    _combosAfterPlayer = 0;
}

}  // namespace vornik::tile_matching
