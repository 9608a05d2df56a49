#pragma once

// Lets a host's input scripts name user-interface objects ("click @Next"): registers the UI
// toolkit's FindRectCenter with the host's target resolvers. It lives with the host, so the
// toolkit depends on nothing above it.

#include "platform/host/target_resolver.h"
#include "platform/ui/rect_target.h"

namespace vornik::host {

inline void RegisterUiTargetResolver(engine::Engine& engine) {
    AddTargetResolver(engine, &ui::FindRectCenter);
}

}  // namespace vornik::host
