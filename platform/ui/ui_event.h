#pragma once

// The events user-interface controls raise (a click, a new slider value). Code subscribes to
// them like to any engine event.
// TODO: make these the scene-data module's bindable events once it provides them, so scene
// files can wire controls to operations.

#include "platform/engine/event.h"

namespace vornik::ui {

template <typename... Args>
using UiEvent = engine::Event<Args...>;

}  // namespace vornik::ui
