#pragma once

// The heads-up display's crystal counter. It shows the stored count from creation on; each
// crystal adds one and is written to the key-value store ("crystals") at once, so a crash right
// after a pickup keeps it. Only the wrap of level progression past the last scene clears it.

#include <cstdint>
#include <string>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/ui/text.h"

namespace vornik::runner {

class CrystalsPanelScript : public scene_data::Described<CrystalsPanelScript> {
  public:
    engine::Ref<ui::Text> CrystalAmount;
    std::int32_t Amount = 0;

    void AddCrystal();

    template <class D>
    static void Describe(D& d) {
        d.Field("CrystalAmount", &CrystalsPanelScript::CrystalAmount)
            .Operation("AddCrystal", &CrystalsPanelScript::AddCrystal);
    }

    std::string TypeName() const override { return "CrystalsPanelScript"; }

  protected:
    void Awake() override;

  private:
    void Show();
};

}  // namespace vornik::runner
