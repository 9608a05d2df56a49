#include "platform/ui/rect_target.h"

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace vornik::ui {

std::optional<glm::vec2> FindRectCenter(engine::Engine& engine, std::string_view name) {
    for (RectTransform* rect : engine.FindObjectsOfType<RectTransform>()) {
        if (rect->object().name == name && !rect->IsDestroying() &&
            rect->GetComponentInParent<Canvas>() != nullptr) {
            return rect->WorldRect().center();
        }
    }
    return std::nullopt;
}

}  // namespace vornik::ui
