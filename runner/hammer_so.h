#pragma once

// A data record naming a hammer material, for HammersObject::ChangeRow.

#include "runner/render_material.h"

namespace vornik::runner {

struct HammerSO {
    MaterialRef HammerColor;
};

}  // namespace vornik::runner
