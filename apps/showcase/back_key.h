#pragma once

// The phone's back key in the showcase: it presses the display's control named "Back" (every
// runner level has one), as a tap on it would, so the key and the control can never go different
// ways. Where no such control is shown and can be pressed, the key does nothing.

#include "platform/engine/engine.h"

namespace vornik::showcase {

// Whether a Back control took the press.
bool PressBack(engine::Engine& engine);

}  // namespace vornik::showcase
