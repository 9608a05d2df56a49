#pragma once

// Which track a level scene lays on its first frame (MovingObjectsScript).

#include <cstdint>
#include <span>

#include "platform/scene_data/enum_names.h"

namespace vornik::runner {

enum class LevelType : std::int32_t {
    tutorial0 = 0,      // tutorial layout 0; the hammer starts red
    tutorial1 = 1,      // tutorial layout 1; the hammer starts yellow
    tutorial2 = 2,      // tutorial layout 2; the hammer starts yellow
    aftertutorial = 3,  // nothing is laid
    level = 4,          // main layout 0
    level2 = 5,         // main layout 1
    level3 = 6,         // nothing is laid
    level4 = 7,         // nothing is laid
};

inline constexpr scene_data::EnumName<LevelType> kLevelTypeNames[] = {
    {"tutorial0", LevelType::tutorial0}, {"tutorial1", LevelType::tutorial1},
    {"tutorial2", LevelType::tutorial2}, {"aftertutorial", LevelType::aftertutorial},
    {"level", LevelType::level},         {"level2", LevelType::level2},
    {"level3", LevelType::level3},       {"level4", LevelType::level4}};
constexpr std::span<const scene_data::EnumName<LevelType>> EnumNames(LevelType) {
    return kLevelTypeNames;
}

}  // namespace vornik::runner
