#pragma once

// Makes the toolkit's components placeable in scene files: RectTransform, Canvas, Image, Text,
// Selectable, Button, Slider, EventSystem.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::ui {

void RegisterUiComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::ui
