#pragma once

// Lets a host's input scripts name user-interface objects ("click @Next"): registers
// FindRectCenter with the host's target resolvers. Header-only, so the toolkit itself does not
// depend on the host; code that calls this links the host anyway.

#include "platform/host/target_resolver.h"
#include "platform/ui/rect_target.h"

namespace vornik::ui {

inline void RegisterUiTargetResolver(engine::Engine& engine) {
    host::AddTargetResolver(engine, &FindRectCenter);
}

}  // namespace vornik::ui
