/*
 * Keeps the resolvers in a service of the engine and asks them one after another for a point until
 * one answers.
 */
#include "platform/host/target_resolver.h"

#include "platform/engine/engine.h"

namespace vornik::host {
namespace {
struct TargetResolvers {
    std::vector<TargetResolver> resolvers;
};
}  // namespace

void AddTargetResolver(engine::Engine& engine, TargetResolver resolver) {
    // Calling an empty std::function throws, so one is dropped here rather than stored for
    // ResolveTarget to call.
    if (resolver) {
        engine.Service<TargetResolvers>().resolvers.push_back(std::move(resolver));
    }
}

std::optional<glm::vec2> ResolveTarget(engine::Engine& engine, std::string_view name) {
    const auto* found = engine.FindService<TargetResolvers>();
    if (found == nullptr) {
        return std::nullopt;
    }
    // By index: a resolver may register another.
    for (std::size_t i = 0; i < found->resolvers.size(); ++i) {
        if (auto point = found->resolvers[i](engine, name)) {
            return point;
        }
    }
    return std::nullopt;
}

}  // namespace vornik::host
