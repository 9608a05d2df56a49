/*
 * Adds the toolkit's concrete component types to the scene component registry it is given, one Add
 * per type and nothing kept afterwards; a new component needs both its include and its own Add
 * here before that registry knows it.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene_data/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vornik::ui {

void RegisterUiComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<RectTransform>();
    registry.Add<Canvas>();
    registry.Add<Image>();
    registry.Add<Text>();
    registry.Add<Selectable>();
    registry.Add<Button>();
    registry.Add<Slider>();
    registry.Add<EventSystem>();
    registry.Add<RectMask2D>();
}

}  // namespace vornik::ui
