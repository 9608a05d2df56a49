#pragma once

// Rows of collectable hammers. HammersRow starts empty and nothing fills it; ChangeRow with an
// index outside the list does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "runner/hammers_row_script.h"

namespace vornik::runner {

class HammersObject : public scene_data::Described<HammersObject> {
  public:
    std::vector<engine::Ref<HammersRowScript>> HammersRow;

    void ChangeRow(const HammerSO& hammer, std::int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= HammersRow.size()) {
            return;
        }
        if (HammersRowScript* row = HammersRow[static_cast<std::size_t>(index)].Get()) {
            row->ChangeHammers(hammer);
        }
    }

    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "HammersObject"; }
};

}  // namespace vornik::runner
