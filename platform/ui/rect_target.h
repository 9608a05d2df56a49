#pragma once

// Where a named user-interface object is on screen, for scripts that press or click "@Name":
// the centre of the world rect of the first object of that name (hierarchy order) that is
// effectively active, has a rect transform under a canvas and is centred on the screen: a finger
// cannot reach a page the pager has slid away, so a script cannot either.

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace vornik::engine {
class Engine;
}

namespace vornik::ui {

std::optional<glm::vec2> FindRectCenter(engine::Engine& engine, std::string_view name);

}  // namespace vornik::ui
