#pragma once

// A tile of the board: x is the ROW counted from 0 at the bottom, y the COLUMN counted from 0 at
// the left. x is the vertical index, not the horizontal one.

#include <glm/vec2.hpp>

namespace vornik::tile_matching {

using TileCoordinate = glm::ivec2;

}  // namespace vornik::tile_matching
