/*
 * Registers the shell's component types with the registry it is given, keeping no state of its
 * own.
 */
#include "demos/shell/shell_components.h"

#include "demos/shell/animator_bool_handler.h"
#include "demos/shell/horizontal_multi_view.h"
#include "demos/shell/material_name_displayer.h"
#include "demos/shell/page_dots.h"
#include "demos/shell/safe_area.h"
#include "demos/shell/simple_button.h"
#include "demos/shell/timed_note.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::demos {

// A new shell component needs its include above and an Add line here before scene files can place
// it.
void RegisterShellComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<HorizontalMultiView>();
    registry.Add<SafeArea>();
    registry.Add<SimpleButton>();
    registry.Add<MaterialNameDisplayer>();
    registry.Add<AnimatorBoolHandler>();
    registry.Add<PageDots>();
    registry.Add<TimedNote>();
}

}  // namespace vornik::demos
