#pragma once

// How a force given to a rigid body acts, as game engines define it:
//
//     mode            | unit of the value | acts
//     ----------------+-------------------+----------------------------------------------
//     Force           | newtons           | over the next step, divided by the mass
//     Acceleration    | m/s²              | over the next step, whatever the mass
//     Impulse         | N·s               | at once on the velocity, divided by the mass
//     VelocityChange  | m/s               | at once on the velocity, whatever the mass
//
// "At once" means at the start of the next step, with the forces; nothing moves between steps.

#include <span>

#include "platform/scene_data/enum_names.h"

namespace vornik::physics3d {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

inline constexpr scene_data::EnumName<ForceMode> kForceModeNames[] = {
    {"Force", ForceMode::Force},
    {"Acceleration", ForceMode::Acceleration},
    {"Impulse", ForceMode::Impulse},
    {"VelocityChange", ForceMode::VelocityChange}};
constexpr std::span<const scene_data::EnumName<ForceMode>> EnumNames(ForceMode) {
    return kForceModeNames;
}

}  // namespace vornik::physics3d
