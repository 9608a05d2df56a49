#pragma once

// The events user-interface controls raise (a click, a new slider value): code subscribes to
// them like to any engine event, and scene files bind them to public operations.

#include "platform/scene_data/scene_event.h"

namespace vornik::ui {

template <typename... Args>
using UiEvent = scene_data::SceneEvent<Args...>;

}  // namespace vornik::ui
