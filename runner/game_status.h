#pragma once

// The runner's status: where a run stands. Only GameManagerScript holds it.

#include <cstdint>
#include <span>

#include "platform/scene_data/enum_names.h"

namespace vornik::runner {

enum class GameStatus : std::int32_t {
    pause = 0,    // before the first press of a run; the value an engine starts with
    playing = 1,  // the run is under way
    fail = 2,     // the runner died (a blade, or the boss battle lost)
    win = 3,      // the boss was knocked to the end of its slide
};

inline constexpr scene_data::EnumName<GameStatus> kGameStatusNames[] = {
    {"pause", GameStatus::pause},
    {"playing", GameStatus::playing},
    {"fail", GameStatus::fail},
    {"win", GameStatus::win}};
constexpr std::span<const scene_data::EnumName<GameStatus>> EnumNames(GameStatus) {
    return kGameStatusNames;
}

}  // namespace vornik::runner
