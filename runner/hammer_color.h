#pragma once

// The colour of the runner's hammer and of each collectable hammer. There is no purple: the
// templates the track layout calls purple carry one of these in their scene data.

#include <cstdint>
#include <span>

#include "platform/scene_data/enum_names.h"

namespace vornik::runner {

enum class HammerColor : std::int32_t { yellow = 0, green = 1, red = 2 };

inline constexpr scene_data::EnumName<HammerColor> kHammerColorNames[] = {
    {"yellow", HammerColor::yellow}, {"green", HammerColor::green}, {"red", HammerColor::red}};
constexpr std::span<const scene_data::EnumName<HammerColor>> EnumNames(HammerColor) {
    return kHammerColorNames;
}

}  // namespace vornik::runner
