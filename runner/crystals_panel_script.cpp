#include "runner/crystals_panel_script.h"

#include <limits>

#include "platform/engine/engine.h"
#include "runner/game_store.h"

namespace vornik::runner {

void CrystalsPanelScript::Awake() {
    Amount = GameStore(engine()).GetInt(VALUE_CrystalsKey, 0);
    Show();
}

void CrystalsPanelScript::AddCrystal() {
    // The count is a 32-bit store value; at its top it stays there rather than wrap negative.
    if (Amount < std::numeric_limits<std::int32_t>::max()) {
        ++Amount;
    }
    GameStore(engine()).SetInt(VALUE_CrystalsKey, Amount);
    Show();
}

void CrystalsPanelScript::Show() {
    if (ui::Text* label = CrystalAmount.Get()) {
        label->SetText(std::to_string(Amount));
    }
}

}  // namespace vornik::runner
