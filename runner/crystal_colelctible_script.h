#pragma once

// Marks a crystal pickup in the scene data; no fields, no behaviour.

#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class CrystalColelctibleScript : public scene_data::Described<CrystalColelctibleScript> {
  public:
    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "CrystalColelctibleScript"; }
};

}  // namespace vornik::runner
