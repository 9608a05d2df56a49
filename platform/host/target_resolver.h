#pragma once

// How a script's "@Name" becomes a screen point: resolvers that modules register with the
// engine. The UI toolkit registers one that answers the centre of the named object's screen
// rectangle:
//
//     host::AddTargetResolver(engine, [](engine::Engine& engine, std::string_view name)
//                                         -> std::optional<glm::vec2> { ... });
//
// The first resolver that answers wins, in order of registration.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace vornik::engine {
class Engine;
}

namespace vornik::host {

// Screen pixels, origin at the bottom left; none when the resolver does not know the name.
using TargetResolver =
    std::function<std::optional<glm::vec2>(engine::Engine& engine, std::string_view name)>;

void AddTargetResolver(engine::Engine& engine, TargetResolver resolver);
// None when no resolver knows the name.
std::optional<glm::vec2> ResolveTarget(engine::Engine& engine, std::string_view name);

}  // namespace vornik::host
